// Asset names come from their file's stem: ours must name every file as the standard
// library's path would.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/FileName.h"

namespace {

TEST(FileName, TheStemIsTheStandardPathsStem) {
    for (const char* path :
         {"sprites/cow.png", "cow.png", "cow", "a/b/c.tar.gz", "audio/voice/en/hi.en.ogg",
          ".hidden", "a/.hidden", "a/.hidden.png", "a/b.", "a/..", "a/.", "..", ".", "folder/", "/",
          "", "/abs/cow.png", "a//b.png", "a.b/c"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(std::string(engine::FileStem(path)), std::filesystem::path(path).stem().string());
    }
}

}  // namespace
