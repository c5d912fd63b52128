/*
 * Checks the print-column tables and helpers against fixed expectations. Each code from 1 to
 * PrintColumnKindCount must have both captions and one object kind. Image and text codes must pair
 * up in either order, switching off an option field must take exactly its columns out of use, and
 * some image columns print as letters. Every test loops over plain data tables, so a new column
 * code means extending the sets and case lists here as well.
 */
#include "data/AppOptions.h"
#include "data/PrintColumns.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

TEST(PrintColumns, EveryCodeHasBothCaptionsAndOneKind)
{
    // Codes expected to print as pictures. pcDone alone is a check box and every other code is
    // text, so a new picture code missing from this set fails the loop below.
    const std::set<int> pictures{1, 3, 14, 19, 22, 24, 25, 26, 30, 32};
    for (int code = 1; code <= PrintColumnKindCount; ++code) {
        // Caption arrays are indexed from zero while codes start at 1, hence code - 1.
        EXPECT_FALSE(PrintColumnCaptions[code - 1].isEmpty()) << code;
        EXPECT_FALSE(PrintColumnShortCaptions[code - 1].isEmpty()) << code;
        const TPrintObjectKind expected = code == pcDone            ? TPrintObjectKind::CheckBox
                                          : pictures.contains(code) ? TPrintObjectKind::Picture
                                                                    : TPrintObjectKind::Text;
        EXPECT_EQ(PrintColumnObjectKind(code), expected) << code;
    }
    // The captions the wizard and the report show for a few telling codes.
    EXPECT_EQ(PrintColumnCaptions[pcReminderText - 1], QStringLiteral("Date-time reminder text"));
    EXPECT_EQ(PrintColumnShortCaptions[pcPercent - 1], QStringLiteral("%"));
    EXPECT_EQ(PrintColumnCaptions[pcRecurring - 1], QStringLiteral("Re"));
    // 0 and 33 are checked as rejected codes on both sides of the range. A rejected code still
    // reports Text rather than failing, as the last check shows.
    EXPECT_FALSE(IsPrintColumnCode(0));
    EXPECT_FALSE(IsPrintColumnCode(33));
    EXPECT_EQ(PrintColumnObjectKind(0), TPrintObjectKind::Text);
}

TEST(PrintColumns, ImageAndTextOfOneFieldPairInEitherOrder)
{
    // Each expected pair is stored with the smaller code first. The search below normalises (a, b)
    // with min and max, so either order matches.
    const std::pair<int, int> pairs[] = {{1, 2}, {3, 4}, {14, 15}, {19, 20}, {22, 23}, {30, 31}};
    int pairCount = 0;
    // The scan starts at -1 so that negative and zero codes are also shown never to pair.
    for (int a = -1; a <= PrintColumnKindCount; ++a)
        for (int b = -1; b <= PrintColumnKindCount; ++b)
            if (IsImageTextPair(a, b)) {
                ++pairCount;
                EXPECT_TRUE(std::find(std::begin(pairs), std::end(pairs), std::pair(std::min(a, b), std::max(a, b))) !=
                            std::end(pairs))
                    << a << "," << b;
            }
    // Six pairs, each accepted in both orders, give 6 × 2 = 12 hits. A pair accepted in one order
    // only would leave the count short.
    EXPECT_EQ(pairCount, 12);
}

TEST(PrintColumns, ColumnsOfSwitchedOffFieldsAreNotInUse)
{
    // field names the option in failure messages, switchOff clears only that option, and codes
    // lists the columns that must then drop out of use.
    struct Case {
        const char* field;
        std::function<void(TTdAppOptions&)> switchOff;
        std::set<int> codes;
    };
    const Case cases[] = {
        {"UseCategory", [](TTdAppOptions& o) { o.UseCategory = false; }, {3, 4}},
        {"UsePriority", [](TTdAppOptions& o) { o.UsePriority = false; }, {19, 20}},
        {"UseType", [](TTdAppOptions& o) { o.UseType = false; }, {30, 31}},
        {"UseDTDue", [](TTdAppOptions& o) { o.UseDTDue = false; }, {12, 13, 29}},
        {"UsePercent", [](TTdAppOptions& o) { o.UsePercent = false; }, {18}},
        {"UseAssociation", [](TTdAppOptions& o) { o.UseAssociation = false; }, {1, 2}},
        {"UseNotes", [](TTdAppOptions& o) { o.UseNotes = false; }, {17}},
        {"UseDTReminder", [](TTdAppOptions& o) { o.UseDTReminder = false; }, {14, 15}},
        {"UseResource", [](TTdAppOptions& o) { o.UseResource = false; }, {21}},
        {"UseFlagged", [](TTdAppOptions& o) { o.UseFlagged = false; }, {24}},
        {"UseGreenFlag", [](TTdAppOptions& o) { o.UseGreenFlag = false; }, {25}},
        {"UseBlueFlag", [](TTdAppOptions& o) { o.UseBlueFlag = false; }, {26}},
        {"UseDTDueTime", [](TTdAppOptions& o) { o.UseDTDueTime = false; }, {}},
    };
    for (const Case& c : cases) {
        TTdAppOptions options;
        // Both colour flags are switched on first, so their columns count as in use in every case
        // except their own.
        options.UseGreenFlag = options.UseBlueFlag = true;
        c.switchOff(options);
        for (int code = 1; code <= PrintColumnKindCount; ++code)
            EXPECT_EQ(PrintColumnInUse(options, code), !c.codes.contains(code)) << c.field << " code " << code;
    }
}

TEST(PrintColumns, LetterCodesStandForAnImageUnlessItsTextFollows)
{
    struct Case {
        int code;
        int next;
        QString letters;
    };
    // An image prints as letters unless the very next column is its own text. Another field's
    // text, as with pcStatusImage before pcCategoryText, or pcTitle keeps the letters. Codes
    // without letters give an empty string whatever follows.
    const Case cases[] = {
        {pcCategoryImage, 0, "C"},          {pcCategoryImage, pcCategoryText, ""},
        {pcCategoryImage, pcTitle, "C"},    {pcPriorityImage, pcPriorityText, ""},
        {pcPriorityImage, 0, "P"},          {pcStatusImage, pcCategoryText, "S"},
        {pcTypeImage, pcTypeText, ""},      {pcTypeImage, 0, "T"},
        {pcRedFlag, 0, "RF"},               {pcGreenFlag, pcTitle, "GF"},
        {pcBlueFlag, 0, "BF"},              {pcRecurring, pcTitle, "R"},
        {pcCategoryText, 0, ""},            {pcLinkImage, 0, ""},
        {pcReminderImage, 0, ""},           {pcTitle, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintColumnLetterCode(c.code, c.next), c.letters) << c.code << " before " << c.next;
}

} // namespace
