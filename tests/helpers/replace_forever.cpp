// Replaces one file with numbered versions until it is killed: replace_forever FILE FIRST-VERSION.
// Writes a line to standard output once the first version is in place, so the killer knows it is running.

#include "base/atomic_file.hpp"
#include "helpers/versioned_text.hpp"

#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::filesystem::path target = argv[1];
    auto first = static_cast<unsigned>(std::stoul(argv[2]));
    for (unsigned version = first;; ++version) {
        if (!quillforge::replace_file(target, quillforge::testing::versioned_template_text(version)))
            return 1;
        if (version == first && ::write(1, "r\n", 2) != 2)
            return 1;
    }
}
