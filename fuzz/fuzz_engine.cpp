// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// Feeds the engine arbitrary keys and names and holds every result against
// a small reference written straight from the key table and the letter
// values, so that a fault in the engine cannot hide in a shared helper.
//
// Input layout (all 16-bit values little-endian):
//   bytes 0-1  n, the number of key codes that follow
//   next 2n    key codes, passed one by one to filterKey on a fresh state
//   the rest   the name box's text for the Okay computation, as UTF-16
//              (an odd last byte is dropped)
// A count beyond the end of the input takes the codes that are there and
// leaves the text empty.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/explanation.h"
#include "engine/keyfilter.h"
#include "engine/module1.h"
#include "engine/nametotal.h"

namespace {

void check(bool ok, const char *what)
{
    if (ok)
        return;
    std::fprintf(stderr, "engine check failed: %s\n", what);
    std::abort();
}

namespace reference {

constexpr int slots = 250;

enum class Kind { Letter, Back, Pass, Okay, End, Refused };

Kind kindOf(int code)
{
    if (code < 0 || code > 127 || code == 9)
        return Kind::Pass;
    if (code == 8)
        return Kind::Back;
    if (code == 13)
        return Kind::Okay;
    if (code == 27)
        return Kind::End;
    if (code == 32 || (code >= 65 && code <= 90) || (code >= 97 && code <= 122))
        return Kind::Letter;
    return Kind::Refused;
}

// A character of the name box counts as the key that types it; everything
// outside ASCII passes.
Kind kindOf(char16_t c) { return c > 127 ? Kind::Pass : kindOf(int(c)); }

char upper(int code) { return char(code >= 97 ? code - 32 : code); }

int valueOf(char slot)
{
    static constexpr std::string_view byValue[] = {" ",    "AIJQY", "BKR", "CGLS", "DMT",
                                                   "EHNX", "UVW",   "OZ",  "FP"};
    for (int value = 0; value < 9; ++value) {
        if (byValue[value].find(slot) != std::string_view::npos)
            return value;
    }
    check(false, "a slot holds neither a letter nor a space");
    return 0;
}

int personality(int total) { return total == 0 ? 0 : 1 + (total - 1) % 9; }

// The log as the key table describes it.
struct Log {
    std::array<char, slots> slot;
    int pos = 0;

    Log() { slot.fill(' '); }

    engine::KeyOutcome type(std::int16_t code)
    {
        switch (kindOf(int(code))) {
        case Kind::Letter:
            if (pos == slots)
                return engine::KeyOutcome::Ignored;
            slot[std::size_t(pos++)] = upper(code);
            return engine::KeyOutcome::Recorded;
        case Kind::Back:
            if (pos > 0)
                --pos;
            return engine::KeyOutcome::SteppedBack;
        case Kind::Pass:
            return engine::KeyOutcome::Ignored;
        case Kind::Okay:
            return engine::KeyOutcome::Okay;
        case Kind::End:
            return engine::KeyOutcome::End;
        case Kind::Refused:
            return engine::KeyOutcome::Invalid;
        }
        return engine::KeyOutcome::Invalid;
    }
};

} // namespace reference

void checkLogShape(const engine::Module1 &state)
{
    check(state.logPos >= 0 && state.logPos <= 250, "logPos outside 0 to 250");
    for (const char c : state.letterLog)
        check(c == ' ' || (c >= 'A' && c <= 'Z'),
              "the log holds a character other than A-Z or space");
}

void checkNumbers(const engine::Module1 &state)
{
    check(state.nameTotal >= 0 && state.nameTotal <= 2000, "nameTotal outside 0 to 2000");
    check(state.personalityNo >= 0 && state.personalityNo <= 9, "personalityNo outside 0 to 9");
}

std::uint16_t word(const std::uint8_t *at) { return std::uint16_t(at[0] | (at[1] << 8)); }

void typeKeys(engine::Module1 &state, const std::uint8_t *codes, std::size_t count)
{
    reference::Log log;
    for (std::size_t n = 0; n < count; ++n) {
        const auto code = std::int16_t(word(codes + 2 * n));
        const engine::KeyOutcome outcome = engine::filterKey(state, code);
        check(outcome == log.type(code), "filterKey gave the wrong outcome");
        checkLogShape(state);
        check(state.logPos == log.pos, "logPos differs from the key table");
        check(state.letterLog == log.slot, "the log differs from the key table");
        check(state.nameTotal == 0 && state.personalityNo == 0 && state.enteredName.empty(),
              "filterKey touched more than the log");
    }
}

void computeName(engine::Module1 &state, const std::u16string &text)
{
    const engine::Module1 before = state;
    const engine::OkayResult result = engine::okayComputation(state, text);

    check(state.enteredName == text, "enteredName is not the text");
    checkLogShape(state);
    checkNumbers(state);

    bool refused = false;
    std::vector<char> letters;
    for (const char16_t c : text) {
        const reference::Kind kind = reference::kindOf(c);
        if (kind == reference::Kind::Letter)
            letters.push_back(reference::upper(int(c)));
        else if (kind != reference::Kind::Pass)
            refused = true;
    }

    if (text.empty()) {
        check(result == engine::OkayResult::EmptyName, "an empty text is not an empty name");
        check(state.logPos == before.logPos && state.letterLog == before.letterLog,
              "an empty name changed the log");
    } else if (refused) {
        check(result == engine::OkayResult::InvalidName,
              "a text with a forbidden character is not an invalid name");
    } else {
        check(result == engine::OkayResult::Computed, "a text of letters was not computed");
    }

    if (result != engine::OkayResult::Computed) {
        check(state.nameTotal == before.nameTotal && state.personalityNo == before.personalityNo &&
                  state.letterValue == before.letterValue,
              "a name that was not computed changed the numbers");
        return;
    }

    const std::size_t recorded = std::min<std::size_t>(letters.size(), reference::slots);
    check(std::size_t(state.logPos) == recorded, "logPos is not the number of letters and spaces");
    for (std::size_t i = 0; i < reference::slots; ++i) {
        const char expected = i < recorded ? letters[i] : ' ';
        check(state.letterLog[i] == expected, "the rebuilt log does not follow the text");
    }

    // Every unit of the text is a position, the ones that were passed by
    // included; the positions past the recorded letters read a space.
    const std::size_t positions = std::min<std::size_t>(text.size(), reference::slots);
    int total = 0;
    for (std::size_t j = 0; j < positions; ++j) {
        const int value = reference::valueOf(j < recorded ? letters[j] : ' ');
        check(state.letterValue[j] == value, "a letter value is wrong");
        total += value;
    }
    check(state.nameTotal == total, "nameTotal is not the sum of the letter values");
    check(state.personalityNo == reference::personality(total),
          "personalityNo is not the reduced total");
}

int digitSum(int t)
{
    int sum = 0;
    for (; t > 0; t /= 10)
        sum += t % 10;
    return sum;
}

// The working the terminal shows must be the computation's own: every
// character logged, passed by or refused as the key table says, the values
// adding up to the total, and the steps digit sums ending in the number.
void checkExplanation(const std::u16string &text)
{
    const engine::Explanation explanation = engine::explainName(text);
    if (text.empty()) {
        check(explanation.result == engine::OkayResult::EmptyName,
              "an empty text is not explained as an empty name");
        return;
    }

    std::size_t refusedAt = text.size();
    for (std::size_t i = 0; i < text.size() && refusedAt == text.size(); ++i) {
        const reference::Kind kind = reference::kindOf(text[i]);
        if (kind != reference::Kind::Letter && kind != reference::Kind::Pass)
            refusedAt = i;
    }
    if (refusedAt < text.size()) {
        check(explanation.result == engine::OkayResult::InvalidName,
              "a text with a forbidden character is not explained as invalid");
        check(explanation.refusedIndex == refusedAt,
              "the explanation names another character than the first forbidden one");
        return;
    }
    check(explanation.result == engine::OkayResult::Computed, "a text of letters not explained");

    std::size_t next = 0;
    int total = 0;
    for (const engine::Explanation::Letter &letter : explanation.letters) {
        while (next < text.size() && reference::kindOf(text[next]) != reference::Kind::Letter)
            ++next;
        check(letter.index == next, "a logged letter is not the text's next letter");
        check(letter.letter == reference::upper(int(text[next])), "a logged letter is wrong");
        check(letter.value == reference::valueOf(letter.letter), "a letter's value is wrong");
        total += letter.value;
        ++next;
    }
    check(explanation.letters.size() <= std::size_t(reference::slots), "more than 250 letters");
    check(explanation.letters.size() + explanation.ignored.size() == text.size(),
          "a character is neither logged nor ignored");
    check(explanation.nameTotal == total, "the explained total is not the sum of the values");
    check(explanation.personalityNo == reference::personality(total),
          "the explained number is not the reduced total");
    check(!explanation.steps.empty() && explanation.steps.front() == total &&
              explanation.steps.back() == explanation.personalityNo,
          "the steps do not lead from the total to the number");
    for (std::size_t i = 1; i < explanation.steps.size(); ++i)
        check(explanation.steps[i - 1] > 9 &&
                  explanation.steps[i] == digitSum(explanation.steps[i - 1]),
              "a step is not the digit sum of the one before");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t wanted = word(data);
    const std::size_t keys = std::min(wanted, (size - 2) / 2);

    engine::Module1 state;
    engine::reset(state);
    typeKeys(state, data + 2, keys);

    const std::uint8_t *rest = data + 2 + 2 * keys;
    const std::size_t restSize = size - 2 - 2 * keys;
    std::u16string text;
    text.reserve(restSize / 2);
    for (std::size_t n = 0; n + 1 < restSize; n += 2)
        text.push_back(char16_t(word(rest + n)));
    computeName(state, text);
    checkExplanation(text);
    return 0;
}
