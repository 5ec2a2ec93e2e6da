// The pages a player reads list the same options as --help and the same keys as the help
// picture: the README's option table against launchUsage(), its key table against the keys
// the content generator draws into the help picture.

#include "app/launch_options.h"
#include "tools/content/help_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using Entries = std::set<std::string>;

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The options of a usage text: each line's option and the value it takes ("-h, --help",
// "--volume 0-100"). A value name is one word with something besides small letters in it
// (FILE, N, 0-3, easy|normal|hard), so the help text that follows is never taken for one.
Entries usageOptions(const std::string& usage) {
    Entries options;
    const std::regex optionLine(R"(^ +(-h, --help|--[a-z-]+(?: [^ ]*[^a-z ][^ ]*)?)(?: |$))");
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, optionLine)) {
            options.insert(match[1]);
        }
    }
    return options;
}

// The first cells of the Markdown table that follows the line `heading`, backticks removed.
Entries tableKeys(const std::string& page, const std::string& heading) {
    Entries keys;
    std::istringstream lines(page);
    std::string line;
    while (std::getline(lines, line) && line != heading) {
    }
    bool inTable = false;
    int row = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("|", 0) != 0) {
            if (inTable) {
                break;
            }
            continue;
        }
        inTable = true;
        if (row++ < 2) {
            continue;  // the header and the rule below it
        }
        std::string cell = line.substr(1, line.find(" |", 1) - 1);
        cell.erase(0, cell.find_first_not_of(' '));
        std::erase(cell, '`');
        cell = std::regex_replace(cell, std::regex(R"(\\\|)"), "|");
        keys.insert(cell);
    }
    return keys;
}

template <typename Keys>
void addKeys(Entries& entries, const Keys& keys) {
    for (const auto& key : keys) {
        entries.insert(std::string(key.key));
    }
}

Entries helpPictureKeys() {
    Entries keys;
    addKeys(keys, velkor::content::keyboardHelpKeys);
    addKeys(keys, velkor::content::anyTimeHelpKeys);
    addKeys(keys, velkor::content::gamepadHelpKeys);
    addKeys(keys, velkor::content::functionHelpKeys);
    return keys;
}

std::string joined(const Entries& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        text += "\n  " + entry;
    }
    return text;
}

// What `first` lists and `second` does not.
Entries missingFrom(const Entries& first, const Entries& second) {
    Entries missing;
    for (const std::string& entry : first) {
        if (!second.contains(entry)) {
            missing.insert(entry);
        }
    }
    return missing;
}

void expectSameEntries(const Entries& source, const std::string& sourceName, const Entries& page,
                       const std::string& pageName) {
    EXPECT_GE(source.size(), 4u) << sourceName << " lists too little to compare";
    EXPECT_TRUE(missingFrom(source, page).empty())
        << pageName << " lacks what " << sourceName << " lists:" << joined(missingFrom(source, page));
    EXPECT_TRUE(missingFrom(page, source).empty())
        << pageName << " lists what " << sourceName << " does not:" << joined(missingFrom(page, source));
}

const fs::path sourceDir = VELKOR_SOURCE_DIR;

// Every page that documents the options, with the heading its option table follows. The
// manual page is made from the usage text itself, so it matches by construction.
struct OptionPage {
    const char* file;
    const char* heading;
};

TEST(PlayerDocs, EveryPageListsTheOptionsOfTheUsage) {
    const Entries usage = usageOptions(velkor::launchUsage());
    EXPECT_TRUE(usage.contains("-h, --help") && usage.contains("--volume 0-100")) << joined(usage);
    const OptionPage pages[] = {{"README.md", "## Options"}};
    for (const OptionPage& page : pages) {
        SCOPED_TRACE(page.file);
        expectSameEntries(usage, "--help", tableKeys(readText(sourceDir / page.file), page.heading), page.file);
    }
}

TEST(PlayerDocs, ReadmeListsTheKeysOfTheHelpPicture) {
    expectSameEntries(helpPictureKeys(), "the help picture", tableKeys(readText(sourceDir / "README.md"), "## Keys"),
                      "README.md");
}

TEST(PlayerDocs, TablesAndUsageAreReadEntryByEntry) {
    const std::string page = "## Keys\n\n| Key | Action |\n|---|---|\n| `W / S` | drive |\n| Esc | quit |\n\nText.\n| X | y |\n";
    EXPECT_EQ(tableKeys(page, "## Keys"), (Entries{"W / S", "Esc"}));
    EXPECT_EQ(usageOptions("Usage: velkor\n  -h, --help    print\n  --bots 0-3    bots\nOptions:\n"),
              (Entries{"-h, --help", "--bots 0-3"}));
}

}  // namespace
