/*
 * Checks RulesCsv and RulesJson on one rule file text that gathers the awkward cases, read through
 * RuleFileReader by the helper Read. The CSV tests compare the whole output, so quoting, padding
 * and number forms are all fixed. The JSON tests parse the output and compare fields, including
 * the replacement of bytes that are not UTF-8.
 */
#include "export/RuleExport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Intervals open below and above, a long cut, values with a comma and a
// quote, a class with quotes, an approximate rule of two classes and one
// without conditions or classes.
const char* const RuleText =
    "!\tLEM Single Local Covering\n!\tt.isf\n!\tobjects = 6\n!\tattributes = 4\n!\tdecision = d\n"
    "!\tclasses = {yes, \"no\"}\n!\t<date>\n!\t0 s\n!\n"
    "rule 1. (x = ..2.5) & (s = a,b) => (d = yes); [2, 2, 66.67%, 100.00%][2, 0]\n[{1, 2}, {}]\n"
    "rule 2. (x = 2.5..7) & (s = say\"hi\") => (d = \"no\"); [1, 1, 50.00%, 100.00%][0, 1]\n[{}, {3}]\n"
    "! Approximate rules\n"
    "rule 3. (x = 7..) & (y = 9.899999999999999..10.1) => (d = yes) OR (d = \"no\"); "
    "[2, 2, 100.00%, 100.00%][1, 1]\n[{4}, {5}]\n"
    "rule 4.  => ; [1, 0, 0.00%, 0.00%][0, 0]\n[{}, {}]\n"
    "**END\n";

// Keeping holds the messages, so the reader's first error can be shown with the failed
// expectation; contents is returned even when the read fails.
RuleFileContents Read(const std::string& text) {
    RuleFileContents contents;
    MessageSink messages = MessageSink::Keeping();
    EXPECT_TRUE(RuleFileReader().ReadText("t_rules.isf", text, contents, messages))
        << (messages.Errors().empty() ? "" : messages.Errors().front());
    return contents;
}

TEST(RuleExportTest, CsvHasOneRowPerRuleWithItsConditionsInColumns) {
    // 66.67% comes out as 66.67 and 100.00% as 100. "a,b" and the quoted class are wrapped in
    // quotes, with inner quotes doubled. Rule 3's conditions hold no comma or quote and stay bare,
    // while its decisions hold quotes and are quoted.
    EXPECT_EQ("number,kind,conditions,decisions,n,m,p,q,count:yes,\"count:\"\"no\"\"\","
              "attribute_1,value_1,lower_1,upper_1,attribute_2,value_2,lower_2,upper_2\n"
              "1,exact,\"(x = ..2.5) & (s = a,b)\",yes,2,2,66.67,100,2,0,x,..2.5,-inf,2.5,s,\"a,b\",,\n"
              "2,exact,\"(x = 2.5..7) & (s = say\"\"hi\"\")\",\"\"\"no\"\"\",1,1,50,100,0,1,"
              "x,2.5..7,2.5,7,s,\"say\"\"hi\"\"\",,\n"
              "3,approximate,(x = 7..) & (y = 9.899999999999999..10.1),\"yes OR \"\"no\"\"\",2,2,100,100,1,1,"
              "x,7..,7,inf,y,9.899999999999999..10.1,9.899999999999999,10.1\n"
              "4,approximate,,,1,0,0,0,0,0,,,,,,,,\n",
              RulesCsv(Read(RuleText)));
}

// With no conditions in any rule, widest is 0, so the header stops after the count columns.
TEST(RuleExportTest, CsvOfRulesWithoutConditionsHasNoConditionColumns) {
    const std::string text = "!\tLEM Single Local Covering\n!\tt.isf\n!\tobjects = 1\n!\tattributes = 1\n"
                             "!\tdecision = d\n!\tclasses = {yes}\n!\n"
                             "rule 1.  => (d = yes); [1, 1, 100.00%, 100.00%][1]\n[{1}]\n**END\n";
    EXPECT_EQ("number,kind,conditions,decisions,n,m,p,q,count:yes\n1,exact,,yes,1,1,100,100,1\n",
              RulesCsv(Read(text)));
}

TEST(RuleExportTest, JsonHoldsTheHeaderAndEveryRule) {
    // replaced starts true, so the test shows that RulesJson clears it.
    bool replaced = true;
    const Json json = Json::parse(RulesJson(Read(RuleText), replaced));
    EXPECT_FALSE(replaced);
    EXPECT_EQ("LEM Single Local Covering", json["title"]);
    EXPECT_EQ("t.isf", json["input"]);
    // objects and attributes come out as JSON numbers, not strings.
    EXPECT_EQ(6, json["objects"]);
    EXPECT_EQ(4, json["attributes"]);
    EXPECT_EQ("d", json["decision"]);
    EXPECT_EQ(Json::array({"yes", "\"no\""}), json["classes"]);
    // notes are the further header lines, here "<date>" and "0 s".
    EXPECT_EQ(Json::array({"<date>", "0 s"}), json["notes"]);
    EXPECT_EQ(true, json["approximate_section"]);
    const Json& rules = json["rules"];
    ASSERT_EQ(4u, rules.size());

    // An interval open below gives a null lower bound; "a,b" names no interval, so its entry has
    // no lower or upper key at all.
    EXPECT_EQ(Json::parse(R"({"number": 1, "kind": "exact",
        "conditions": [{"attribute": "x", "value": "..2.5", "lower": null, "upper": 2.5},
                       {"attribute": "s", "value": "a,b"}],
        "decisions": ["yes"], "n": 2, "m": 2, "p": 66.67, "q": 100.0, "counts": [2, 0]})"),
              rules[0]);
    EXPECT_EQ(Json::parse(R"([{"attribute": "x", "value": "7..", "lower": 7.0, "upper": null},
        {"attribute": "y", "value": "9.899999999999999..10.1", "lower": 9.899999999999999, "upper": 10.1}])"),
              rules[2]["conditions"]);
    EXPECT_EQ("approximate", rules[2]["kind"]);
    EXPECT_EQ(Json::array({"yes", "\"no\""}), rules[2]["decisions"]);
    // A rule without conditions or classes gets empty arrays rather than missing keys.
    EXPECT_EQ(Json::parse(R"({"number": 4, "kind": "approximate", "conditions": [], "decisions": [],
        "n": 1, "m": 0, "p": 0.0, "q": 0.0, "counts": [0, 0]})"),
              rules[3]);
    // The bounds are the doubles the interval names stand for.
    EXPECT_EQ(9.899999999999999, rules[2]["conditions"][1]["lower"].get<double>());
}

// JSON is UTF-8: other bytes of a value become U+FFFD, and the caller is told.
TEST(RuleExportTest, JsonReplacesBytesThatAreNotUtf8) {
    std::string text = RuleText;
    // Two bytes that are not valid UTF-8 take the place of the value a,b in rule 1's second
    // condition.
    text.replace(text.find("a,b"), 3, "\xff\xfe");
    bool replaced = false;
    const Json json = Json::parse(RulesJson(Read(text), replaced));
    EXPECT_TRUE(replaced);
    // Each invalid byte becomes its own U+FFFD, which takes three bytes in UTF-8.
    EXPECT_EQ("\xef\xbf\xbd\xef\xbf\xbd", json["rules"][0]["conditions"][1]["value"]);
    // The rules as read keep the raw bytes; only the JSON text changes.
    EXPECT_EQ(std::string("\xff\xfe"), Read(text).rules[0].conditions[1].value);
}

}  // namespace
