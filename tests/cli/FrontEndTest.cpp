// A headless run maps only what it uses: none of SDL or the display, sound and font libraries
// behind it (the window front end is a module, loaded by the first picture), and no SQLite
// while its preferences live in memory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/GameHost.h"
#include "cli/HeadlessRunner.h"
#include "cli/Screenshot.h"

namespace {

// The shared libraries a headless run does without, by the start of their file names.
const char* const kUnusedLibraries[] = {"libSDL2",     "libX11", "libwayland", "libfreetype",
                                        "libpulse",    "libasound", "libGL",   "libxkbcommon",
                                        "libsqlite3"};

std::string MappedFiles() {
    std::ifstream maps("/proc/self/maps");
    std::ostringstream text;
    text << maps.rdbuf();
    return text.str();
}

std::string UnusedLibrariesIn(const std::string& maps) {
    std::string found;
    for (const char* name : kUnusedLibraries)
        if (maps.find(std::string("/") + name) != std::string::npos) found += std::string(name) + " ";
    return found;
}

TEST(FrontEndTest, AHeadlessRunMapsNoLibraryItDoesNotUseUntilItTakesAPicture) {
    ASSERT_NE(MappedFiles().find("/libc.so"), std::string::npos) << "maps lists libraries by path";

    cli::Options options;
    options.headless = true;
    options.contentDir = SF_SOURCE_DIR "/content";
    cli::GameHost host(options);
    std::string error;
    ASSERT_TRUE(host.Boot(nullptr, error)) << error;
    std::ostringstream transcript;
    cli::HeadlessRunner runner(host, transcript);
    runner.Run(1);
    EXPECT_EQ(UnusedLibrariesIn(MappedFiles()), "");
#ifdef SF_HAVE_SDL
    const auto file = std::filesystem::temp_directory_path() /
                      ("seekfind-frontend-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(cli::TakeScreenshot(host, file.string(), error)) << error;
    EXPECT_NE(MappedFiles().find("/libSDL2"), std::string::npos);
    std::ifstream png(file, std::ios::binary);
    char signature[8] = {};
    png.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_GT(std::filesystem::file_size(file), 10000u);  // a drawn picture, not a blank one
    std::filesystem::remove(file);
#endif
}

}  // namespace
