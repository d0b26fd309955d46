// A name is at most ten characters wherever it comes in: typed or pasted into
// the entry box (a megabyte included), or read back from the store, so no
// label ever lays out more; whole UTF-8 letters are kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"

namespace {

// Asks for the five labels in the same order in which labelLines lists them; the test compares the
// two as whole lists, so a label added here must be added there too.
const std::string kLabels =
    "get NameTransfer.playerName\nget NameTransfer.TextDisplay\nget NameTransfer.TextDisplay2\n"
    "get NameTransfer.TextDisplay3\nget NameTransfer.TextDisplay4\n";

// Builds the reply lines expected when all five labels show the same text, quotes included.
std::vector<std::string> labelLines(const std::string& shown) {
    std::vector<std::string> out;
    for (const char* label : {"playerName", "TextDisplay", "TextDisplay2", "TextDisplay3", "TextDisplay4"})
        out.push_back(std::string("NameTransfer.") + label + " = \"" + shown + "\"");
    return out;
}

// Each case brings an overlong name in by one route, then reads it back from every label.
TEST(Names, AreCutToTenLettersWhereTheyAreTakenIn) {
    struct Case {
        const char* name;
        std::string script;
        std::string shown;  // the cut name
    };
    const std::string mebibyte(1 << 20, 'n');
    // The cut counts letters, not bytes: "Zoë Ångström" has 12 letters and keeps its first 10,
    // "Zoë Ångstr", which take 12 bytes because ë and Å need two each.
    const Case cases[] = {
        {"stored megabyte", "setpref PlayerName \"" + mebibyte + "\"\nframes 65\n" + kLabels, std::string(10, 'n')},
        {"stored letters", "setpref PlayerName \"Zo\\u00eb \\u00c5ngstr\\u00f6m\"\nframes 1\n" + kLabels,
         "Zo\xc3\xab \xc3\x85ngstr"},
        {"typed megabyte",
         "frames 1\nclick inGameUiManager.profile\ntype NameTransfer.inputFeild " + mebibyte +
             "\nget NameTransfer.inputFeild\nclick NameTransfer.StoreName\npref PlayerName\n" + kLabels,
         std::string(10, 'n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test_support::TempFolder folder("names");
        const gamerun::Result r = gamerun::run("--scene 1", c.script, folder);
        // Failure messages print only the first 2000 characters, since an uncut name would put a
        // megabyte in the log.
        EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
        EXPECT_EQ(gamerun::linesStartingWith(r, "NameTransfer.playerName = ").size(), 1u) << r.out.substr(0, 2000);
        std::vector<std::string> labels;
        for (const std::string& l : r.lines())
            if (l.rfind("NameTransfer.playerName", 0) == 0 || l.rfind("NameTransfer.TextDisplay", 0) == 0)
                labels.push_back(l);
        EXPECT_EQ(labels, labelLines(c.shown)) << r.out.substr(0, 2000);
        // A single uncut megabyte echoed anywhere in the output would break this limit, even on a
        // line not compared above.
        EXPECT_LT(r.out.size(), 4000u);
        // Only the typed case presses StoreName; there the entry box and the stored preference
        // must both hold the cut name, not just the labels.
        if (c.script.find("StoreName") != std::string::npos) {
            EXPECT_EQ(gamerun::linesStartingWith(r, "NameTransfer.inputFeild = "),
                      std::vector<std::string>{"NameTransfer.inputFeild = \"" + c.shown + "\""});
            EXPECT_EQ(gamerun::linesStartingWith(r, "pref PlayerName = "),
                      std::vector<std::string>{"pref PlayerName = \"" + c.shown + "\""});
        }
    }
}

}  // namespace
