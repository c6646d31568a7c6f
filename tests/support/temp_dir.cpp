/*
 * Creates a uniquely named directory under the system temp path and removes it with everything
 * inside on destruction. TempHomeTest points HOME at home() and XDG_DATA_HOME at its .local/share
 * for one test, and puts the old values back in TearDown. read_file and write_file move whole
 * files as raw bytes.
 */
#include "support/temp_dir.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quillforge::testing {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qf-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the pattern must be a mutable std::string.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The top directory gets owner permissions back first, so one left read-only by a test can
    // still be emptied; errors are ignored so the destructor never throws.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

namespace {

void save_env(char const* name, std::string& value, bool& had)
{
    char const* v = std::getenv(name);
    had = v != nullptr;
    value = v ? v : "";
}

void restore_env(char const* name, std::string const& value, bool had)
{
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}

}

void TempHomeTest::SetUp()
{
    save_env("HOME", m_old_home, m_had_home);
    save_env("XDG_DATA_HOME", m_old_data_home, m_had_data_home);
    std::filesystem::create_directories(home() / ".local/share");
    setenv("HOME", home().c_str(), 1);
    setenv("XDG_DATA_HOME", (home() / ".local/share").c_str(), 1);
}

void TempHomeTest::TearDown()
{
    restore_env("HOME", m_old_home, m_had_home);
    restore_env("XDG_DATA_HOME", m_old_data_home, m_had_data_home);
}

std::string read_file(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(std::filesystem::path const& path, std::string_view content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

}
