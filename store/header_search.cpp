#include "store/header_search.h"

#include "store/byte_text.h"
#include "store/ini_name.h"
#include "store/line_scanner.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

namespace kelvarin {

namespace {

quint8 caseBit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? 0x20 : 0;
}

// One byte that every candidate of a search has, `offset` bytes from its
// start. A text byte is ORed with `caseBits` before it is compared with
// `byte`: 0x20 for a letter, which then matches in either case (`byte` holds
// that bit already), 0 for any other byte. A probe of 0xff and 0xff passes
// every byte.
struct Probe {
    qsizetype offset = 0;
    quint8 byte = 0xff;
    quint8 caseBits = 0xff;

    static Probe of(qsizetype offset, char c) {
        return {offset, quint8(c | caseBit(c)), caseBit(c)};
    }
    bool passes(const char* candidate) const {
        return (quint8(candidate[offset]) | caseBits) == byte;
    }
};

// The bytes that a header being searched for has, so that a search can pass
// over most of a large file block by block. By default the candidates are the
// "[" bytes.
struct CandidateBytes {
    std::array<Probe, 3> probes{Probe::of(0, '['), Probe(), Probe()};
    qsizetype size = 1;  // the bytes from a candidate on that the probes look at
    bool atName = false; // a candidate is where the name starts, not its "["

    bool at(const char* candidate, const char* end) const {
        return end - candidate >= size &&
               std::all_of(probes.begin(), probes.end(),
                           [candidate](const Probe& probe) { return probe.passes(candidate); });
    }
};

// An ASCII name compared with the text 8 bytes at a time, each text byte ORed
// with the case bit of the name's byte as in a Probe. Compared from the end,
// as in equalsAsciiIgnoringCase.
class AsciiNameWords {
public:
    explicit AsciiNameWords(QByteArrayView name)
        : folded_(name.size(), Qt::Uninitialized)
        , caseBits_(name.size(), Qt::Uninitialized) {
        for (qsizetype i = 0; i < name.size(); ++i) {
            caseBits_[i] = char(caseBit(name[i]));
            folded_[i] = char(name[i] | caseBits_[i]);
        }
    }

    qsizetype size() const { return folded_.size(); }

    // Whether the name stands at `text`, which has size() bytes.
    bool standsAt(const char* text) const {
        constexpr qsizetype word = sizeof(quint64);
        if (size() < word)
            return bytesEqual(text);
        for (qsizetype offset = size() - word;; offset = std::max<qsizetype>(offset - word, 0)) {
            if ((load(text + offset) | load(caseBits_.constData() + offset)) !=
                load(folded_.constData() + offset))
                return false;
            if (offset == 0)
                return true;
        }
    }

private:
    static quint64 load(const char* bytes) {
        quint64 word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }

    bool bytesEqual(const char* text) const {
        for (qsizetype i = size() - 1; i >= 0; --i) {
            if ((text[i] | caseBits_[i]) != folded_[i])
                return false;
        }
        return true;
    }

    QByteArray folded_;
    QByteArray caseBits_;
};

// A header of an ASCII name holds the name: its candidates are where the
// name's first byte and its last two stand at their distances, which rules
// out most other headers, and of a file's names that differ in their last
// bytes (project1, project2, ...) most others too. Other names, names too
// short for the bytes to be rare in a text, and names no header can have,
// are searched by their "[".
CandidateBytes candidatesOf(const NameMatcher& wanted) {
    constexpr qsizetype shortestSearched = 3;
    const QByteArrayView name = wanted.name();
    if (!wanted.ascii() || name.size() < shortestSearched || name.contains(']') ||
        holdsLineBreak(name))
        return {};
    const qsizetype last = name.size() - 1;
    return {
        {Probe::of(0, name[0]), Probe::of(last - 1, name[last - 1]), Probe::of(last, name[last])},
        name.size(),
        true};
}

// Where the line of the "[" at `bracket` starts when only blanks stand before
// the "[" on it, else -1.
qsizetype headerLineStart(QByteArrayView text, qsizetype bracket) {
    qsizetype at = bracket;
    while (at > 0 && isBlank(text[at - 1]))
        --at;
    return isLineStart(text, at) ? at : -1;
}

// The name of the header whose "[" stands at `bracket`: up to the first "]"
// or the line's end.
QByteArrayView headerName(QByteArrayView text, qsizetype bracket) {
    qsizetype end = bracket + 1;
    while (end < text.size() && text[end] != ']' && !isLineEnd(text[end]))
        ++end;
    return trimmed(text.sliced(bracket + 1, end - bracket - 1));
}

// The "[" before a name that starts at `name`, with only blanks between; -1
// when there is none.
qsizetype bracketBefore(QByteArrayView text, qsizetype name) {
    qsizetype at = name;
    while (at > 0 && isBlank(text[at - 1]))
        --at;
    return at > 0 && text[at - 1] == '[' ? at - 1 : -1;
}

// Where the header line starts whose name starts at `name` and has `size`
// bytes, when blanks and "]" or the line's end follow it; -1 when they do
// not or the name is no header's.
qsizetype headerOfNameAt(QByteArrayView text, qsizetype name, qsizetype size) {
    qsizetype after = name + size;
    while (after < text.size() && isBlank(text[after]))
        ++after;
    if (after < text.size() && text[after] != ']' && !isLineEnd(text[after]))
        return -1;
    const qsizetype bracket = bracketBefore(text, name);
    return bracket < 0 ? -1 : headerLineStart(text, bracket);
}

// A search of a text for a header of one name, or of any name when `wanted`
// is null.
struct HeaderSearch {
    HeaderSearch(QByteArrayView searched, const NameMatcher* wantedName)
        : text(searched)
        , wanted(wantedName)
        , bytes(wanted ? candidatesOf(*wanted) : CandidateBytes()) {
        if (bytes.atName)
            words.emplace(wanted->name());
    }

    // Where the header line of the candidate at `candidate` starts when it
    // is a header searched for, else -1.
    qsizetype headerAt(qsizetype candidate) const {
        if (words) {
            return words->standsAt(text.data() + candidate)
                       ? headerOfNameAt(text, candidate, words->size())
                       : -1;
        }
        const qsizetype lineStart = headerLineStart(text, candidate);
        return lineStart >= 0 && (!wanted || wanted->matches(headerName(text, candidate)))
                   ? lineStart
                   : -1;
    }

    QByteArrayView text;
    const NameMatcher* wanted;
    CandidateBytes bytes;
    std::optional<AsciiNameWords> words; // the wanted name, when candidates are where it starts
};

// The search passes over the text in groups of 64 bytes, each tested at once,
// inline, in blocks of 16 or 32 bytes (vector extensions of GCC and Clang:
// SSE2 or AVX2 on x86-64, NEON on ARM), as a library call, or a closer look,
// at every "[" of a large file would cost more than the test. The test's
// result for a group holds 0xff at each candidate, else 0.
constexpr qsizetype groupSize = 64;
using GroupHits = std::array<quint8, groupSize>;

// The probes of a search, each byte copied into every byte of a block. Its
// functions are built into each build of the search, for that build's
// registers.
template <typename Block> struct CandidateBlocks {
    [[gnu::always_inline]] explicit CandidateBlocks(const CandidateBytes& candidates)
        : reach(candidates.size - 1) {
        for (size_t i = 0; i < candidates.probes.size(); ++i) {
            const Probe& probe = candidates.probes[i];
            offsets[i] = probe.offset;
            std::memset(&bytes[i], probe.byte, sizeof(Block));
            std::memset(&caseBits[i], probe.caseBits, sizeof(Block));
        }
    }

    // Sets the bytes of `hits` that stand at a candidate of the block at
    // `block`.
    [[gnu::always_inline]] void test(const char* block, Block& hits) const {
        hits = ~Block{};
        for (size_t i = 0; i < offsets.size(); ++i) {
            Block probed;
            std::memcpy(&probed, block + offsets[i], sizeof probed);
            hits &= Block((probed | caseBits[i]) == bytes[i]);
        }
    }

    // Moves `at` on to the first group that holds a candidate and gives its
    // candidates in `hits`; false, with `at` where fewer than a group's bytes
    // are left to test, when there is none. A loop of its own, with no call
    // that would take its registers.
    [[gnu::always_inline]] bool nextHitGroup(const char*& at, const char* end,
                                             GroupHits& hits) const {
        constexpr size_t blocks = groupSize / sizeof(Block);
        for (; end - at >= groupSize + reach; at += groupSize) {
            Block tests[blocks];
            Block any{};
            for (size_t i = 0; i < blocks; ++i) {
                test(at + i * sizeof(Block), tests[i]);
                any |= tests[i];
            }
            quint64 words[sizeof(Block) / 8];
            std::memcpy(words, &any, sizeof words);
            if (std::any_of(std::begin(words), std::end(words), [](quint64 w) { return w != 0; })) {
                std::memcpy(hits.data(), tests, sizeof tests);
                return true;
            }
        }
        return false;
    }

    std::array<qsizetype, 3> offsets;
    std::array<Block, 3> bytes;
    std::array<Block, 3> caseBits;
    qsizetype reach; // the farthest offset
};

// One bit for each candidate of a group, bit i for its byte i: a loop over
// the set bits then takes one branch for each candidate, where a loop over
// the bytes or the words would take one for each of those.
quint64 candidateBits(const GroupHits& hits) {
    quint64 bits = 0;
    for (qsizetype word = 0; word < groupSize / 8; ++word) {
        // The low bit of each byte, gathered in the top byte of the product.
        const quint64 bytes = qFromLittleEndian<quint64>(hits.data() + 8 * word);
        bits |= ((bytes & 0x0101010101010101) * 0x0102040810204080 >> 56) << (8 * word);
    }
    return bits;
}

// Where the first header line searched for among the candidates `hits` of
// the group at `group` starts; -1 when there is none.
qsizetype headerAmongHits(const HeaderSearch& search, qsizetype group, const GroupHits& hits) {
    for (quint64 bits = candidateBits(hits); bits != 0; bits &= bits - 1) {
        const qsizetype header = search.headerAt(group + std::countr_zero(bits));
        if (header >= 0)
            return header;
    }
    return -1;
}

// Where the first header line searched for at or after `from` starts, or -1.
template <typename Block>
[[gnu::always_inline]] inline qsizetype findHeaderIn(const HeaderSearch& search, qsizetype from) {
    const CandidateBlocks<Block> blocks(search.bytes);
    const char* const data = search.text.data();
    const char* const end = data + search.text.size();
    const char* at = data + from;
    for (GroupHits hits; blocks.nextHitGroup(at, end, hits); at += groupSize) {
        const qsizetype header = headerAmongHits(search, at - data, hits);
        if (header >= 0)
            return header;
    }
    for (; at < end; ++at) {
        if (!search.bytes.at(at, end))
            continue;
        const qsizetype header = search.headerAt(at - data);
        if (header >= 0)
            return header;
    }
    return -1;
}

using Block16 = quint8 __attribute__((vector_size(16)));

qsizetype findHeaderBy16(const HeaderSearch& search, qsizetype from) {
    return findHeaderIn<Block16>(search, from);
}

#if defined(__x86_64__)
using Block32 = quint8 __attribute__((vector_size(32)));

__attribute__((target("avx2"))) qsizetype findHeaderBy32(const HeaderSearch& search,
                                                         qsizetype from) {
    return findHeaderIn<Block32>(search, from);
}

bool hasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

// Where the first header line at or after `from` starts whose name is
// `wanted`, or whose name is any when `wanted` is null; -1 when none does.
// `from` is a line start. In blocks of 32 bytes where the processor has AVX2.
qsizetype findHeader(QByteArrayView text, qsizetype from, const NameMatcher* wanted) {
    const HeaderSearch search(text, wanted);
#if defined(__x86_64__)
    if (hasAvx2())
        return findHeaderBy32(search, from);
#endif
    return findHeaderBy16(search, from);
}

} // namespace

qsizetype findHeaderLine(QByteArrayView text, qsizetype from, QByteArrayView name) {
    const NameMatcher wanted(name);
    return findHeader(text, from, &wanted);
}

qsizetype findAnyHeaderLine(QByteArrayView text, qsizetype from) {
    return findHeader(text, from, nullptr);
}

} // namespace kelvarin
