#include "store/line_scanner.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>

namespace kelvarin {

namespace {

using Block16 = quint8 __attribute__((vector_size(16)));
constexpr qsizetype blockSize = sizeof(Block16);
// How far the blocks look for a line end before the searches take over.
constexpr qsizetype nearReach = 4 * blockSize;

Block16 filledWith(char byte) {
    Block16 block;
    std::memset(&block, byte, sizeof block);
    return block;
}

} // namespace

// The first CR or LF within nearReach bytes of pos_, or -1. A block's test
// holds 0xff at each line-end byte, read as two words with the first byte
// lowest.
qsizetype LineScanner::nearLineEnd() const {
    const char* const data = text_.data();
    const qsizetype reach = std::min(text_.size(), pos_ + nearReach);
    const Block16 cr = filledWith('\r');
    const Block16 lf = filledWith('\n');
    qsizetype at = pos_;
    for (; reach - at >= blockSize; at += blockSize) {
        Block16 block;
        std::memcpy(&block, data + at, sizeof block);
        const Block16 hits = Block16(block == cr) | Block16(block == lf);
        for (qsizetype word = 0; word < blockSize; word += 8) {
            const quint64 bits =
                qFromLittleEndian<quint64>(reinterpret_cast<const uchar*>(&hits) + word);
            if (bits != 0)
                return at + word + std::countr_zero(bits) / 8;
        }
    }
    for (; at < reach; ++at) {
        if (data[at] == '\r' || data[at] == '\n')
            return at;
    }
    return -1;
}

qsizetype LineScanner::nextOf(char byte, qsizetype& remembered) const {
    if (remembered < pos_) {
        const char* from = text_.data() + pos_;
        const auto* hit = static_cast<const char*>(
            std::memchr(from, byte, static_cast<size_t>(text_.size() - pos_)));
        remembered = hit ? pos_ + (hit - from) : text_.size();
    }
    return remembered;
}

bool LineScanner::next(LineSpan& line) {
    if (pos_ >= text_.size())
        return false;
    // The remembered searches stay right: no CR or LF stands between one's
    // start and its result.
    qsizetype contentEnd = nearLineEnd();
    if (contentEnd < 0)
        contentEnd = std::min(nextOf('\r', nextCr_), nextOf('\n', nextLf_));
    qsizetype end = contentEnd;
    if (end < text_.size()) {
        const bool crLf = text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n';
        end += crLf ? 2 : 1;
    }
    line = {pos_, contentEnd, end};
    pos_ = end;
    return true;
}

} // namespace kelvarin
