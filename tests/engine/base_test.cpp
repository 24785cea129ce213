/*
 * Checks the engine's base layer: object lifetime by reference count, the inverse of an affine
 * transform, log observers, and text written as JSON or for a terminal. The lifetime tests watch a
 * flag that a small counted object sets in its destructor. The log tests take their observers off
 * again before they end, because the callbacks refer to locals of the test.
 */
#include <gtest/gtest.h>

#include "lace/lace.h"

using namespace lace;

namespace {
// The flag belongs to the test and must outlive the object; reading it tells that the object is
// gone without touching freed memory.
class Probe : public Ref {
public:
    explicit Probe(bool* dead) : _dead(dead) {}
    ~Probe() override { *_dead = true; }

private:
    bool* _dead;
};
}  // namespace

TEST(Ref, AutoreleasedObjectLivesUntilPoolDrainUnlessRetained) {
    bool deadA = false, deadB = false;
    auto* a = new Probe(&deadA);
    auto* b = new Probe(&deadB);
    a->autorelease();
    b->autorelease();
    b->retain();
    // Here b counts 2, one from new and one from retain. The drain takes one from each object, so
    // a falls from 1 to 0 and dies while b stays at 1.
    AutoreleasePool::getInstance().clear();
    EXPECT_TRUE(deadA);
    EXPECT_FALSE(deadB);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    b->release();
    EXPECT_TRUE(deadB);
}

// An adopted object is held by the reference it was made with: one count, gone with the
// last holder, never in the pool.
TEST(Ref, AdoptedObjectDiesWithItsLastHolder) {
    bool dead = false;
    {
        RefPtr<Probe> p = adopt(new Probe(&dead));
        EXPECT_EQ(p->getReferenceCount(), 1u);
        EXPECT_FALSE(AutoreleasePool::getInstance().contains(p.get()));
        RefPtr<Probe> copy = p;
        EXPECT_EQ(p->getReferenceCount(), 2u);
        // This leaves copy as the last holder, so the object lives on until the closing brace
        // destroys it.
        p.reset();
        EXPECT_FALSE(dead);
    }
    EXPECT_TRUE(dead);
}

TEST(Mat4, InverseAffineUndoesTransform) {
    Mat4 t = Mat4::translation(30, -12) * Mat4::rotationZ(0.7f) * Mat4::scaling(2, 0.5f);
    Vec2 p(13.5f, -4.25f);
    Vec2 back = t.inverseAffine().transformPoint(t.transformPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
}

TEST(Log, AssertReportsAndGoesOn) {
    std::vector<std::string> lines;
    int id = Log::addObserver([&](const std::string& l) { lines.push_back(l); });
    // False on purpose: the macro logs the message, then a line with the place, and control still
    // reaches the removal below.
    LACE_ASSERT(1 + 1 == 3, "arithmetic");
    Log::removeObserver(id);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Assert failed: arithmetic");
    EXPECT_NE(lines[1].find("base_test.cpp"), std::string::npos);
    EXPECT_NE(lines[1].find("line"), std::string::npos);
}

// An observer removed (and its owner freed) by another observer's callback must not be
// called for the line being written.
TEST(Log, ObserverRemovedDuringALineIsNotCalled) {
    auto* lines = new std::vector<std::string>();
    int second = 0;
    // Captures by reference, so when it runs it sees the id that second gets only after this call.
    int first = Log::addObserver([&](const std::string&) {
        if (!lines) return;
        Log::removeObserver(second);
        delete lines;
        lines = nullptr;
    });
    second = Log::addObserver([&lines](const std::string& l) {
        ASSERT_NE(lines, nullptr) << "called after removal";
        lines->push_back(l);
    });
    log("one line");
    Log::removeObserver(first);
    EXPECT_EQ(lines, nullptr);
}

TEST(Json, NumbersKeepFullFloatPrecision) {
    for (float f : {370.6667f, 0.1f, 1.0f / 3.0f, 302.0f, -7.25f}) {
        // Compared after narrowing to float: the text needs enough digits to name the same float,
        // not the same double.
        EXPECT_EQ(static_cast<float>(std::strtod(jsonNumber(f).c_str(), nullptr)), f);
    }
    EXPECT_EQ(jsonNumber(302.0), "302");
    EXPECT_EQ(jsonEscape("a\"b\\\n"), "a\\\"b\\\\\\n");
}

// Text from file names and damaged assets: valid UTF-8 passes, every byte a terminal or a
// JSON reader would trip on is escaped, and stray bytes become U+FFFD in JSON.
TEST(Json, EscapingMakesAnyBytesValidJsonAndSafeText) {
    struct Case {
        const char* name;
        std::string in, json, terminal;
    } cases[] = {
        {"plain", "womanCache.png", "womanCache.png", "womanCache.png"},
        {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
         "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"escape sequence", "a\x1b[2Jb", "a\\u001b[2Jb", "a\\x1b[2Jb"},
        {"newline, tab, DEL", "a\nb\tc\x7f", "a\\nb\\tc\\u007f", "a\\x0ab\tc\\x7f"},
        {"C1 control", "x\xc2\x9by", "x\\u009by", "x\\xc2\\x9by"},
        {"no-break space is text", "x\xc2\xa0y", "x\xc2\xa0y", "x\xc2\xa0y"},
        {"stray bytes", "\xff\xfe", "\\ufffd\\ufffd", "\\xff\\xfe"},
        {"cut sequence", "ab\xe2\x82", "ab\\ufffd\\ufffd", "ab\\xe2\\x82"},
        {"overlong", "\xc0\xaf\xe0\x80\xaf", "\\ufffd\\ufffd\\ufffd\\ufffd\\ufffd",
         "\\xc0\\xaf\\xe0\\x80\\xaf"},
        {"surrogate", "\xed\xa0\x80", "\\ufffd\\ufffd\\ufffd", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\ufffd\\ufffd\\ufffd\\ufffd",
         "\\xf4\\x90\\x80\\x80"},
        {"quote and backslash", "\"\\", "\\\"\\\\", "\"\\"},
        {"NUL", std::string("a\0b", 3), "a\\u0000b", "a\\x00b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jsonEscape(c.in), c.json) << c.name;
        EXPECT_EQ(terminalSafe(c.in), c.terminal) << c.name;
    }
}
