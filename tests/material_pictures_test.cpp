/*
 * Checks how the pictures of a material are found: map_Kd lines in material libraries name the
 * diffuse pictures, and the companions of each follow from its file name. The lookup is tried on
 * text in memory, on one library file and on a whole folder, the latter two written to a temporary
 * folder.
 */
#include "scene/material_pictures.h"
#include "tests/support/model_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using velkor::scene::ImageUse;

TEST(MaterialPictures, ADiffusePictureHasItsCompanionsBesideIt) {
    const auto pictures = velkor::scene::materialPictures("content/tank_kind1.png");
    // The order is part of the result: the diffuse picture first, then n, b and bump, each with
    // the way its channels are read.
    const std::vector<std::pair<std::string, ImageUse>> expected = {
        {"content/tank_kind1.png", ImageUse::SrgbColour},
        {"content/tank_kind1n.png", ImageUse::LinearColour},
        {"content/tank_kind1b.png", ImageUse::BrightestChannel},
        {"content/tank_kind1bump.png", ImageUse::RedChannel}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pictures[i].path, expected[i].first);
        EXPECT_EQ(pictures[i].use, expected[i].second);
    }
    // The suffix goes before the extension. A dot in a folder name starts no extension, so here it
    // is simply appended.
    EXPECT_EQ(velkor::scene::companionPath("a.b/file", "n"), "a.b/filen");
    EXPECT_EQ(velkor::scene::companionPath("x.png", "bump"), "xbump.png");
}

TEST(MaterialPictures, TheDiffusePicturesAreTheMapKdLinesOfTheMaterialLibraries) {
    // The key must be the first word of its line, which rules out the comment. Spaces around the
    // name are dropped, and the last map_Kd, which names nothing, adds nothing.
    const std::string library =
        "# comment map_Kd not.png\nnewmtl a\nKd 1 1 1\nmap_Kd a.png\n\n  map_Kd   b.jpg  \nmap_Bump c.png\nmap_Kd\n";
    EXPECT_EQ(velkor::scene::diffusePicturesNamed(library, "content"),
              (std::vector<std::string>{"content/a.png", "content/b.jpg"}));

    velkor::test::TempModelFolder folder;
    folder.writeText("one.mtl", "map_Kd one.png\n");
    folder.writeText("two.mtl", "map_Kd two.png\nmap_Kd three.png\n");
    folder.writeText("notes.txt", "map_Kd not.png\n");
    std::vector<std::string> found = velkor::scene::diffusePicturesIn(folder.path());
    // Directory listings come in no set order, so the names are sorted before comparing.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{folder.path() + "/one.png", folder.path() + "/three.png",
                                               folder.path() + "/two.png"}));
    EXPECT_TRUE(velkor::scene::diffusePicturesIn(folder.path() + "/missing").empty());
    // One library's pictures keep its order.
    EXPECT_EQ(velkor::scene::diffusePicturesOfLibrary(folder.path() + "/two.mtl"),
              (std::vector<std::string>{folder.path() + "/two.png", folder.path() + "/three.png"}));
    EXPECT_TRUE(velkor::scene::diffusePicturesOfLibrary(folder.path() + "/missing.mtl").empty());
}

}  // namespace
