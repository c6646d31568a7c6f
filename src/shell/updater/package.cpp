/*
 * Unpacks a gzip-compressed tar held in memory and returns the contents of its single regular
 * file. The libarchive reader is owned by a unique_ptr with ArchiveFree, so every return path
 * frees it. archive_failure turns the reader's last error text into an Error. Entries are walked
 * in order: folders are skipped, and any other non-regular entry or a second file fails the read.
 * The one file is read in chunks and its length is checked against the size its header gives.
 */
#include "shell/updater/package.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <cstdint>
#include <fmt/format.h>
#include <memory>
#include <optional>

namespace quillforge::updater {

namespace {

// Deleter for the reader's unique_ptr, so an early return cannot leak the reader.
struct ArchiveFree {
    void operator()(archive* reader) const { archive_read_free(reader); }
};

// Falls back to a fixed text when the reader has no error string to give.
Error archive_failure(archive* reader)
{
    char const* text = archive_error_string(reader);
    return Error { std::string("the update package cannot be read: ") + (text ? text : "unknown archive error") };
}

}

Result<std::string> read_package_program(std::span<std::uint8_t const> tar_gz)
{
    std::unique_ptr<archive, ArchiveFree> reader(archive_read_new());
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_format_tar(reader.get());
    if (archive_read_open_memory(reader.get(), tar_gz.data(), tar_gz.size()) != ARCHIVE_OK)
        return std::unexpected(archive_failure(reader.get()));

    std::optional<std::string> program;
    archive_entry* entry = nullptr;
    while (true) {
        int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        // ARCHIVE_WARN still yields a usable header, so only worse statuses end the read.
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return std::unexpected(archive_failure(reader.get()));
        if (archive_entry_filetype(entry) == AE_IFDIR)
            continue;
        if (archive_entry_filetype(entry) != AE_IFREG) {
            char const* name = archive_entry_pathname(entry);
            return fail(std::string("the update package holds something other than a file: ") + (name ? name : ""));
        }
        if (program)
            return fail("the update package holds more than one file");
        // A sparse entry's map is not compared with its header by the reader, so the size read is checked below.
        if (!archive_entry_size_is_set(entry))
            return fail("the update package does not give its program's size");
        auto expected_size = archive_entry_size(entry);
        // Set before the data is read, so any later regular entry is caught above as a second
        // file.
        program.emplace();
        char buffer[64 * 1024];
        while (true) {
            la_ssize_t n = archive_read_data(reader.get(), buffer, sizeof buffer);
            if (n < 0)
                return std::unexpected(archive_failure(reader.get()));
            if (n == 0)
                break;
            program->append(buffer, static_cast<std::size_t>(n));
            // Stops as soon as the data outgrows the header's size, so an oversized entry is not
            // read to its end. With a header of 100 bytes and a first chunk of 65536, reading ends
            // after one chunk and the size check below fails.
            if (program->size() > static_cast<std::uint64_t>(expected_size))
                break;
        }
        if (program->size() != static_cast<std::uint64_t>(expected_size))
            return fail(fmt::format("the update package's program unpacks to {} bytes instead of the {} its header gives",
                program->size(), expected_size));
        // An entry of size 0 passes the size check, so an empty program is refused separately.
        if (program->empty())
            return fail("the update package's program is empty");
    }
    if (!program)
        return fail("the update package holds no program");
    return std::move(*program);
}

}
