/* The least a second launch can do: connect to the running instance's socket and send a prepared message.
 * usage: qf_bare_socket_client SOCKET MESSAGE-FILE */
#include <fcntl.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    char message[65536];
    int file = open(argv[2], O_RDONLY);
    ssize_t length = file < 0 ? -1 : read(file, message, sizeof message);
    struct sockaddr_un address = { .sun_family = AF_UNIX };
    strncpy(address.sun_path, argv[1], sizeof address.sun_path - 1);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (length < 0 || fd < 0 || connect(fd, (struct sockaddr*)&address, sizeof address) != 0)
        return 1;
    return write(fd, message, (size_t)length) == length ? 0 : 1;
}
