#include "store/line_scanner.h"

#include <algorithm>
#include <cstring>

namespace kelvarin {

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
    const qsizetype contentEnd = std::min(nextOf('\r', nextCr_), nextOf('\n', nextLf_));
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
