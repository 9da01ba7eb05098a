/*
 * Checks the string table. Every message in allMessages must be unique, numbered from 1001 to
 * 1201, and present at each of the four language bases, so a lookup is the base plus the message
 * number. There are 132 such messages, and numbers in that range that are not messages, such as
 * 1035, load as empty. The file also checks that the base chosen from an edition code picks the
 * matching title, and that certain messages are identical to others or keep leading or trailing
 * blanks.
 */
#include "support/cTestEnvironment.h"

#include "resources/cMessages.h"
#include "resources/cStringTable.h"

#include <set>

namespace {

// Offsets added to a message number to reach one language's copy; for example, 8000 plus 1035
// gives 9035.
const int kBases[] = {1000, 2000, 4000, 8000};

} // namespace

TEST(StringTable, EverySetHoldsEveryMessage)
{
    std::set<int> numbers;
    for (const cMessage& message : sorvand::allMessages()) {
        EXPECT_TRUE(numbers.insert(message.number).second) << "duplicate " << message.number;
        EXPECT_GE(message.number, 1001);
        EXPECT_LE(message.number, 1201);
        for (int base : kBases)
            EXPECT_FALSE(LoadResString(base + message.number).isEmpty()) << base + message.number;
    }
    EXPECT_EQ(numbers.size(), 132u);
    EXPECT_TRUE(LoadResString(8000 + 1035).isEmpty()) << "gaps stay empty";
}

TEST(StringTable, LanguageFromEditionCode)
{
    struct cCase {
        int version;
        QString title;
    };
    const cCase cases[] = {
        {47, "Sorvand - fra Veldra"}, {358, "Sorvand - Veldra"},   {46, "Sorvand från Veldra"},
        {3580, "Sorvand från Veldra"}, {1007, "Sorvand by Veldra"}, {1011, "Sorvand by Veldra"},
        {0, "Sorvand by Veldra"},
    };
    auto globals = cGlobals::acquire();
    for (const cCase& c : cases) {
        // uiText reads the base from this global, so message 1001 follows each edition code: 47
        // and 358 give different titles, while 46 and 3580 give the same one.
        gLanguageBase() = sorvand::languageBaseForVersion(c.version);
        EXPECT_EQ(sorvand::uiText(1001), c.title) << c.version;
    }
}

TEST(StringTable, RepeatedMessagesAndSignificantBlanks)
{
    for (int base : kBases) {
        auto text = [base](int n) { return LoadResString(base + n); };
        EXPECT_EQ(text(1002), text(1003)) << base;
        EXPECT_EQ(text(1030), text(1026)) << base;
        EXPECT_EQ(text(1031), text(1027)) << base;
        EXPECT_EQ(text(1070), text(1069)) << base;
        EXPECT_TRUE(text(1176).endsWith(".doc")) << base;
        EXPECT_TRUE(text(1201).endsWith("'")) << base;
        for (int n : {1032, 1152, 1165, 1166, 1167, 1168, 1169, 1170, 1171, 1172, 1185, 1186})
            EXPECT_TRUE(text(n).endsWith(' ')) << base + n;
        EXPECT_TRUE(text(1186).startsWith(' ')) << base;
    }
    EXPECT_EQ(LoadResString(9150), "Sorvand Document ");
    EXPECT_EQ(LoadResString(3154),
              "Kolmipalstaisessa asiakirjassa voi olla vain kaksi sivua. Yritä supistaa yhdellä sivulla.");
    EXPECT_EQ(LoadResString(5155), "Ett halvsidigt dokument kan inte vara mer än 1 sida. Försök minska dokumentstorleken.");
    EXPECT_EQ(LoadResString(2181), "Av&bryt");
}
