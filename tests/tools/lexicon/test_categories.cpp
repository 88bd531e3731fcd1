// Category codes chosen from hunspell readings: the order of the readings of one form and the codes of each.
#include "tools/lexicon/categories.h"

#include <gtest/gtest.h>

namespace lexicon {
namespace {

// Checks how hunspell analysis lines become category codes, passing them through ParseAnalyses and
// then ChooseCategories. A table fixes the codes of single readings, and the later tests cover
// forms with several readings: their order, the limit on their number and the two flags reported
// beside the codes. Lists are compared as vectors, so the order of the codes counts everywhere.
std::vector<int> Codes(const std::vector<std::string>& analyses, bool verbFirst = false) {
    return ChooseCategories(ParseAnalyses(analyses), verbFirst).codes;
}

TEST(Categories, EachClassGetsItsCode) {
    struct Case {
        std::vector<std::string> analyses;
        std::vector<int> codes;
    };
    // One line can give several codes. The invariable "bras" gets 17 and 34, the codes that "pied"
    // and "arbre" get for a masculine singular and plural. "petit", noun and adjective in one
    // reading, gets the adjective's code first.
    const Case cases[] = {
        {{"st:le po:mg po:det is:mas is:sg"}, {2}},
        {{"st:le po:mg po:det is:fem is:sg"}, {3}},
        {{"st:le po:mg po:det is:epi is:pl"}, {4}},
        {{"st:le po:mg po:det is:epi is:sg"}, {1}},
        {{"st:chanter po:v1_it____a po:iimp po:3pl"}, {10}},
        {{"st:chanter po:v1_it____a po:infi"}, {11}},
        {{"st:chanter po:v1 po:ppas po:adj is:fem is:pl"}, {15, 29}},
        {{"st:chanter po:v1 po:ppre"}, {31}},
        {{"st:maison po:nom is:fem is:sg"}, {16}},
        {{"st:arbre po:nom is:mas is:pl"}, {34}},
        {{"st:fleur po:nom is:fem is:pl"}, {33}},
        {{"st:élève po:nom is:epi is:pl"}, {18}},
        {{"st:bras po:nom is:mas is:inv"}, {17, 34}},
        {{"st:rapide po:adj is:epi is:sg"}, {24}},
        {{"st:rapide po:adj is:epi is:pl"}, {27}},
        {{"st:petit po:nom po:adj is:fem is:pl"}, {29, 33}},
        {{"st:petit po:nom po:adj is:mas is:pl"}, {28, 34}},
        {{"st:rapidement po:adv"}, {19}},
        {{"st:hélas po:interj"}, {19}},
        {{"st:dans po:mg po:prep"}, {20}},
        {{"st:et po:mg po:cjco"}, {23}},
        {{"st:je po:mg po:propersuj po:1pe is:epi is:sg"}, {30}},
        {{"st:il po:mg po:propersuj po:3pe is:mas is:sg"}, {21}},
        {{"st:nous po:mg po:propersuj po:1pe is:epi is:pl"}, {21}},
        {{"st:comment po:mg po:advint"}, {19}},
        {{"st:sinon po:mg po:cj"}, {23}},
        // A part of a locution has the locution's class when it has no reading of its own.
        {{"st:parce po:mg po:loc.cj"}, {23}},
        {{"st:afin po:mg po:loc.prepv po:loc.cj"}, {20, 23}},
        {{"st:auprès po:mg po:loc.prep"}, {20}},
        {{"st:pied po:nom is:mas is:sg po:loc.adv"}, {17}},
        {{"st:Paris po:npr is:mas is:sg"}, {}},
        {{"st:- po:ponc po:sign"}, {}},
    };
    // The first analysis names the row in a failure, and the remaining rows still run.
    for (const Case& c : cases)
        EXPECT_EQ(Codes(c.analyses), c.codes) << c.analyses[0];
}

TEST(Categories, PersonsOfOneFormComeThirdPersonFirstAndAtMostThree) {
    // chante: imperative 2sg, present 1sg and 3sg.
    const auto codes = Codes({"st:chanter po:v1 po:impe po:2sg", "st:chanter po:v1 po:ipre po:spre po:1sg po:3sg"});
    // 7 is the third person singular and leads, though its tag comes last in the input.
    EXPECT_EQ(codes, (std::vector<int>{7, 5, 6}));
    // The adjective, the noun and three persons compete for three places, so two persons drop out.
    const auto many = Codes({"st:porte po:adj is:epi is:sg", "st:porte po:nom is:fem is:sg",
                             "st:porter po:v1 po:impe po:2sg", "st:porter po:v1 po:ipre po:1sg po:3sg"});
    // Stops the test here if the limit is not applied.
    ASSERT_EQ(many.size(), static_cast<std::size_t>(kMaxCategoriesPerForm));
    EXPECT_EQ(many, (std::vector<int>{16, 24, 7})); // the noun listed apart comes before the adjective
}

TEST(Categories, VerbFirstLemmasPutTheVerbBeforeTheNoun) {
    // The noun is listed first for both calls, so only the flag can put the verb's 7 in front.
    const std::vector<std::string> est = {"st:est po:nom is:mas is:sg", "st:être po:v0 po:ipre po:3sg"};
    EXPECT_EQ(Codes(est, false), (std::vector<int>{17, 7}));
    EXPECT_EQ(Codes(est, true), (std::vector<int>{7, 17}));
}

TEST(Categories, ThirdPersonPluralAndOtherReadingsAreReported) {
    // The plural comes from "parer" and the other reading from "parent", so both flags must be
    // gathered across all the analyses of a form.
    const FormCategories parent = ChooseCategories(
        ParseAnalyses({"st:parent po:nom po:adj is:mas is:sg", "st:parer po:v1 po:ipre po:spre po:3pl"}), false);
    EXPECT_TRUE(parent.thirdPersonPlural);
    EXPECT_TRUE(parent.otherThanVerb);
    // The tag ends in "!" and must still count as third person plural, with the same code 10 as
    // the imperfect in the table. With only a verb reading, the second flag stays false.
    const FormCategories chantent = ChooseCategories(ParseAnalyses({"st:chanter po:v1 po:ipre po:3pl!"}), false);
    EXPECT_TRUE(chantent.thirdPersonPlural);
    EXPECT_FALSE(chantent.otherThanVerb);
    EXPECT_EQ(chantent.codes, (std::vector<int>{10}));
}

} // namespace
} // namespace lexicon
