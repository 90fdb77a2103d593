/*
 * Pins down how the JSON helpers treat input that is not what the caller expects. Parsing reports
 * failure and leaves a null document, and the accessors answer with a default for a missing member
 * or one of the wrong type, so callers can read without checking first. Writing refuses documents
 * nested too deeply. The last test feeds random text through the same functions to look for a
 * shape that slips past those checks.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/Json.h"

TEST(Json, ReadsMembersOfTheRightTypeAndDefaultsTheRest) {
    json::Document doc;
    ASSERT_TRUE(json::parse(R"({"s":"text","i":7,"big":5000000000,"d":2.5,"b":true,"n":null,
                                 "o":{"k":"v"},"a":[1,2]})",
                            doc));
    EXPECT_EQ(json::getString(doc, "s"), "text");
    EXPECT_EQ(json::getInt(doc, "i"), 7);
    EXPECT_EQ(json::getInt64(doc, "big"), 5000000000LL);
    // 5000000000 is above the 32-bit limit of 2147483647, so getInt returns the given default
    // instead of a wrapped value, while getInt64 reads the same member in full.
    EXPECT_EQ(json::getInt(doc, "big", -1), -1);
    // A fraction is cut off, not rounded up: 2.5 reads as 2.
    EXPECT_EQ(json::getInt(doc, "d"), 2);
    EXPECT_DOUBLE_EQ(json::getDouble(doc, "i"), 7.0);
    EXPECT_TRUE(json::getBool(doc, "b"));
    // A member holding null looks the same as a missing one, so callers need a single check for
    // both.
    EXPECT_EQ(json::member(doc, "n"), nullptr);
    // Numbers are not turned into text, nor text into numbers: the wrong type yields the default.
    EXPECT_EQ(json::getString(doc, "i", "fallback"), "fallback");
    EXPECT_EQ(json::getString(doc, "missing"), "");
    EXPECT_EQ(json::getInt(doc, "s", 3), 3);
    ASSERT_NE(json::objectMember(doc, "o"), nullptr);
    EXPECT_EQ(json::objectMember(doc, "a"), nullptr);
    EXPECT_NE(json::arrayMember(doc, "a"), nullptr);
    EXPECT_EQ(json::getString(*json::objectMember(doc, "o"), "k"), "v");
}

TEST(Json, AcceptsCommentsTrailingCommasAndAByteOrderMark) {
    json::Document doc;
    // The line break inside the text ends the comment; without it the rest of the document would
    // belong to the comment.
    EXPECT_TRUE(json::parse("\xEF\xBB\xBF{\"a\":1, // note\n \"b\":[1,2,],}", doc));
    EXPECT_EQ(json::getInt(doc, "a"), 1);
}

TEST(Json, ABrokenDocumentLeavesNullAndNoMembers) {
    // One document serves every round, so a failed parse has to reset it. The last text shows that
    // a valid object followed by more text fails as a whole.
    json::Document doc;
    for (const char* text : {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1} trailing"}) {
        EXPECT_FALSE(json::parse(text, doc)) << text;
        EXPECT_TRUE(doc.IsNull());
        EXPECT_EQ(json::getString(doc, "a"), "");
    }
}

TEST(Json, DeepNestingNeitherOverflowsTheStackNorTheWriter) {
    // 200000 arrays inside one another would exhaust the stack if parsing used a call per level.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    json::Document doc;
    ASSERT_TRUE(json::parse(deep, doc));
    EXPECT_EQ(json::getString(doc, "x"), "");
    // Writing it back would recurse that deep: refused.
    EXPECT_EQ(json::write(doc), "");
    json::Document shallow;
    ASSERT_TRUE(json::parse("[[[1]]]", shallow));
    EXPECT_EQ(json::write(shallow), "[[[1]]]");
}

TEST(Json, EveryAccessorSurvivesEveryShape) {
    // Random documents of every shape, read through every accessor at every
    // level; with rapidjson's checks turned into exceptions, a single
    // unchecked access would throw here.
    std::mt19937 random(20261229);
    const char* pieces[] = {"{",    "}",     "[",           "]",     ",",
                            ":",    "\"k\"", "\"s\"",       "1",     "-2.5",
                            "true", "null",  R"("\u00e9")", "1e400", "18446744073709551616"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) text += pieces[random() % std::size(pieces)];
        json::Document doc;
        // The result is ignored because a failed parse leaves a null document, and the accessors
        // must cope with that as well.
        json::parse(text, doc);
        // A work list replaces recursion. It holds pointers into doc, which stay valid because
        // nothing changes the document during the walk.
        std::vector<const json::Value*> pending{&doc};
        while (!pending.empty()) {
            const json::Value* v = pending.back();
            pending.pop_back();
            EXPECT_NO_THROW({
                (void)json::asString(*v);
                (void)json::asInt(*v);
                (void)json::asInt64(*v);
                (void)json::asDouble(*v);
                (void)json::asBool(*v);
                for (const char* key : {"k", "s"}) {
                    (void)json::getString(*v, key);
                    (void)json::getInt(*v, key);
                    (void)json::getInt64(*v, key);
                    (void)json::getBool(*v, key);
                    (void)json::getDouble(*v, key);
                    if (const json::Value* m = json::member(*v, key)) pending.push_back(m);
                }
                (void)json::write(*v);
            }) << text;
            if (v->IsArray()) {
                for (const auto& item : v->GetArray()) pending.push_back(&item);
            }
        }
    }
}
