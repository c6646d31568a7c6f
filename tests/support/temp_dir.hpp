#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace quillforge::testing {

// A fresh folder for one test, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(TempDir const&) = delete;
    TempDir& operator=(TempDir const&) = delete;

    std::filesystem::path const& path() const { return m_path; }
    std::filesystem::path operator/(std::filesystem::path const& rel) const { return m_path / rel; }

private:
    std::filesystem::path m_path;
};

// A test with its own temporary folder and its own HOME and XDG_DATA_HOME inside it.
class TempHomeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path const& dir() const { return m_dir.path(); }
    std::filesystem::path home() const { return m_dir / "home"; }
    // Where the application keeps its settings under this HOME.
    std::filesystem::path settings_location() const { return home() / ".local/share/app.quillforge/settings.json"; }

private:
    TempDir m_dir;
    std::string m_old_home;
    std::string m_old_data_home;
    bool m_had_home = false;
    bool m_had_data_home = false;
};

std::string read_file(std::filesystem::path const& path);
void write_file(std::filesystem::path const& path, std::string_view content);

}
