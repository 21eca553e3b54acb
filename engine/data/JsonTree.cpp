/*
 * Reads JSON text in one pass into flat arrays and gives views over them. Values are stored
 * children first and name each other by index, while strings are pointers into the text or into
 * kept copies. A tree owns this storage and is itself a copy of the root value, so values and
 * members taken from it hold only while the storage lives. When the quick reader gives up, Parse
 * has the general parser read the text and rebuilds the same layout from its document.
 */
#include "engine/data/JsonTree.h"

#include <array>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/data/JsonParser.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

// Everything a tree's values refer to. The vectors may move their contents while they grow, so
// values are named by index. The strings in `written` are pointed at directly, which works because
// a forward_list does not move its elements; in a vector, short strings would move along with
// their characters. The text must stay unchanged once it has been read.
struct JsonValue::Storage {
    std::string text;
    std::forward_list<std::string> written;  // strings that are not as the text spells them
    std::vector<JsonValue> values;
    std::vector<std::uint32_t> entries;  // list entries, as places in `values`
    std::vector<JsonMember> members;
};

// Integers beyond 2^53 round to a nearby double. A value that is not a number gives 0, so callers
// who must tell the two apart check the kind first.
double JsonValue::Double() const {
    switch (kind_) {
        case Kind::Unsigned:
            return static_cast<double>(unsigned_);
        case Kind::Integer:
            return static_cast<double>(integer_);
        case Kind::Float:
            return real_;
        default:
            return 0;
    }
}

// A fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2. An unsigned value above the signed
// maximum wraps to a negative one.
std::int64_t JsonValue::Int() const {
    switch (kind_) {
        case Kind::Unsigned:
            return static_cast<std::int64_t>(unsigned_);
        case Kind::Integer:
            return integer_;
        case Kind::Float:
            return static_cast<std::int64_t>(real_);
        default:
            return 0;
    }
}

// A negative integer wraps around: -1 gives 18446744073709551615.
std::uint64_t JsonValue::Unsigned() const {
    switch (kind_) {
        case Kind::Unsigned:
            return unsigned_;
        case Kind::Integer:
            return static_cast<std::uint64_t>(integer_);
        case Kind::Float:
            return static_cast<std::uint64_t>(real_);
        default:
            return 0;
    }
}

// The index must be below the list's size; it is not checked. Items go through `entries` because
// nested values lie between them. In [1,[2],3] the values are 1, 2, [2], 3 and the outer list, and
// `entries` holds 1, 0, 2, 3 with the outer list starting at 1. Its item 2 is therefore
// entries[3], which is values[3], the number 3.
const JsonValue& JsonValue::operator[](std::size_t index) const {
    return storage_->values[storage_->entries[first_ + index]];
}

// Empty for a value that is not an object, which lets Find be called on a value of another kind
// and return null.
std::span<const JsonMember> JsonValue::Members() const {
    if (!is_object() || size_ == 0) return {};
    return {storage_->members.data() + first_, size_};
}

// A linear search in file order. Keys are unique within an object, so the first match is the one
// match.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const JsonMember& member : Members())
        if (member.key() == key) return &member.value();
    return nullptr;
}

const JsonValue& JsonMember::value() const {
    return storage_->values[value_];
}

// Makes a deep copy that no longer depends on the storage. It calls itself for nested values, so
// the stack it takes grows with the depth of the document.
Json JsonValue::ToJson() const {
    switch (kind_) {
        case Kind::Null:
            return nullptr;
        case Kind::Bool:
            return boolean_;
        case Kind::Unsigned:
            return unsigned_;
        case Kind::Integer:
            return integer_;
        case Kind::Float:
            return real_;
        case Kind::String:
            return std::string(String());
        case Kind::Array: {
            Json out = Json::array();
            auto& array = *out.get_ptr<Json::array_t*>();
            array.reserve(size_);
            for (std::size_t i = 0; i < size_; ++i) array.push_back((*this)[i].ToJson());
            return out;
        }
        case Kind::Object: {
            Json out = Json::object();
            auto& object = *out.get_ptr<Json::object_t*>();
            object.reserve(size_);
            // Appends straight to the vector beneath the ordered map, which skips its search for
            // an equal key. This relies on the reader having merged repeated keys already.
            for (const JsonMember& m : Members())
                object.emplace_back(std::string(m.key()), m.value().ToJson());
            return out;
        }
    }
    return nullptr;
}

// Content files are read far more often than they are broken: one pass over the text into
// the tree's arrays. It gives up on anything it does not take as given (every error, a number
// it cannot place exactly, nesting past the limit); the general parser then reads the text
// and words the message, so both agree on every document and every error.
class JsonTree::Reader {
public:
    explicit Reader(JsonValue::Storage& storage)
        : s_(storage), p_(storage.text.data()), end_(p_ + storage.text.size()) {
        // Read once for the strtod route in Real, which expects the decimal point of the C locale.
        const char* point = std::localeconv()->decimal_point;
        decimalPoint_ = point && *point ? *point : '.';
        // A value takes a few bytes of text at least: enough room for most files at once.
        s_.values.reserve(storage.text.size() / 16 + 1);
    }

    // Succeeds only if one value and the space around it take up the whole text. Empty text fails
    // in Value, and anything after the document fails the last test.
    bool Document(std::uint32_t& root) {
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;  // a BOM
        if (!Value(root, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    // A member being gathered: its key as a view and its value as an index into the tree's values.
    struct Key {
        const char* chars;
        std::uint32_t size;
        std::uint32_t value;
    };

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsSpace(char c) { return kSpace[static_cast<unsigned char>(c)]; }

    // Content files are indented: about half of their bytes are spaces, taken a run at a time.
    void SkipSpace() {
        while (p_ != end_ && IsSpace(*p_)) {
            ++p_;
#if defined(__SSE2__)
            // Sixteen bytes are loaded only when that many remain, so the load stays inside the
            // text.
            while (end_ - p_ >= 16) {
                const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
                const auto spaces = static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(' '))));
                if (spaces != 0xffff) {
                    // Bit 0 stands for the first byte, so the run of ones counts leading spaces:
                    // twelve spaces before a quote move p_ by 12. The outer loop then tests the
                    // next byte, which may be a newline with more indentation behind it.
                    p_ += std::countr_one(spaces);
                    break;
                }
                p_ += 16;
            }
#else
            // All eight bytes are equal, so the comparison holds in either byte order.
            constexpr std::uint64_t kEightSpaces = 0x2020202020202020u;
            std::uint64_t word;
            while (end_ - p_ >= 8 && (std::memcpy(&word, p_, 8), word == kEightSpaces)) p_ += 8;
#endif
        }
    }

    // Passes over the bytes that stand for themselves in a string (see kPlain).
    void SkipPlain() {
#if defined(__SSE2__)
        while (end_ - p_ >= 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
            // As signed bytes, both the controls and the bytes of multi-byte sequences are
            // below a space.
            const __m128i special =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')),
                                          _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\'))),
                             _mm_cmplt_epi8(chunk, _mm_set1_epi8(' ')));
            if (const auto found = static_cast<unsigned>(_mm_movemask_epi8(special))) {
                // The lowest set bit is the first byte that needs a decision. p_ stops on it, and
                // the caller sorts out whether it is a quote, an escape, a control or a multi-byte
                // sequence.
                p_ += std::countr_zero(found);
                return;
            }
            p_ += 16;
        }
#endif
        while (p_ != end_ && kPlain[static_cast<unsigned char>(*p_)]) ++p_;
    }

    // The new value starts as null. The reference holds only until the next Add, which may move
    // the vector, so callers add a value after its children and fill it in at once.
    JsonValue& Add(std::uint32_t& index) {
        index = static_cast<std::uint32_t>(s_.values.size());
        JsonValue& v = s_.values.emplace_back();
        v.storage_ = &s_;
        return v;
    }

    // `depth` counts the lists and objects already open around this value. `index` means something
    // only when the result is true.
    bool Value(std::uint32_t& index, int depth) {
        SkipSpace();
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return Object(index, depth + 1);
            case '[':
                return Array(index, depth + 1);
            case '"': {
                const char* chars = nullptr;
                std::uint32_t size = 0;
                if (!String(chars, size)) return false;
                JsonValue& v = Add(index);
                v.kind_ = JsonValue::Kind::String;
                v.chars_ = chars;
                v.size_ = size;
                return true;
            }
            case 't':
                // What follows the word is not looked at here. In "truex" the caller finds the x
                // where a comma, a closing bracket or the end must be, and fails there.
                return Literal("true", 4) && Boolean(index, true);
            case 'f':
                return Literal("false", 5) && Boolean(index, false);
            case 'n':
                return Literal("null", 4) && (Add(index), true);
            default:
                // Stray characters come here too; Number refuses what does not start with a digit,
                // or a minus and a digit.
                return Number(index);
        }
    }

    bool Boolean(std::uint32_t& index, bool value) {
        JsonValue& v = Add(index);
        v.kind_ = JsonValue::Kind::Bool;
        v.boolean_ = value;
        return true;
    }

    bool Literal(const char* word, std::size_t size) {
        // The length is compared first, so a word cut off by the end of the text is not read past
        // it.
        if (static_cast<std::size_t>(end_ - p_) < size || std::memcmp(p_, word, size) != 0)
            return false;
        p_ += size;
        return true;
    }

    // The lists of this depth, kept while deeper ones are added.
    template <class T>
    static std::vector<T>& AtDepth(std::vector<std::unique_ptr<std::vector<T>>>& lists, int depth) {
        // A loop, because lists and objects share one depth count but not one set of vectors: an
        // object inside three lists is at depth 4 and may be the first to ask. The vectors sit
        // behind pointers, so the reference an outer level holds survives growth here. Clearing
        // keeps the memory for the next sibling.
        while (lists.size() < static_cast<std::size_t>(depth))
            lists.push_back(std::make_unique<std::vector<T>>());
        auto& list = *lists[static_cast<std::size_t>(depth) - 1];
        list.clear();
        return list;
    }

    bool Object(std::uint32_t& index, int depth) {
        if (depth > JsonParser::kMaxDepth) return false;
        ++p_;
        // Members gather in this depth's list and go to the tree's at the end, in one piece.
        auto& keys = AtDepth(keys_, depth);
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            // The start does not matter for an empty object, since Members returns before using
            // it.
            return Close(index, JsonValue::Kind::Object, 0);
        }
        for (;;) {
            SkipSpace();
            // Also reached after a comma, so a trailing comma as in {"a":1,} is refused here.
            if (p_ == end_ || *p_ != '"') return false;
            const char* chars = nullptr;
            std::uint32_t size = 0;
            if (!String(chars, size)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            std::uint32_t value = 0;
            if (!Value(value, depth)) return false;
            // A key given twice keeps its first place and its last value, as the general
            // parser has it.
            const std::string_view key(chars, size);
            Key* same = nullptr;
            for (Key& k : keys)
                if (std::string_view(k.chars, k.size) == key) same = &k;
            if (same)
                same->value = value;
            else
                keys.push_back({chars, size, value});
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            // Taken only now, after nested objects have stored their own members, so that this
            // object's members form one unbroken run from `first`.
            const auto first = static_cast<std::uint32_t>(s_.members.size());
            for (const Key& k : keys) {
                JsonMember& m = s_.members.emplace_back();
                m.key_ = k.chars;
                m.keySize_ = k.size;
                m.value_ = k.value;
                m.storage_ = &s_;
            }
            return Close(index, JsonValue::Kind::Object, first, keys.size());
        }
    }

    // The list or object itself is added here, after all it contains. The root is therefore the
    // last value added.
    bool Close(std::uint32_t& index, JsonValue::Kind kind, std::uint32_t first,
               std::size_t size = 0) {
        JsonValue& v = Add(index);
        v.kind_ = kind;
        v.first_ = first;
        v.size_ = static_cast<std::uint32_t>(size);
        return true;
    }

    bool Array(std::uint32_t& index, int depth) {
        if (depth > JsonParser::kMaxDepth) return false;
        ++p_;
        auto& items = AtDepth(items_, depth);
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return Close(index, JsonValue::Kind::Array, 0);
        }
        for (;;) {
            // The slot is filled through a reference into this depth's vector. Deeper lists use
            // other vectors, so it stays valid during the call. After a trailing comma, Value
            // meets the closing bracket and fails.
            if (!Value(items.emplace_back(), depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            // As with members, the start is read after nested lists have stored their entries, so
            // the items lie side by side.
            const auto first = static_cast<std::uint32_t>(s_.entries.size());
            s_.entries.insert(s_.entries.end(), items.begin(), items.end());
            return Close(index, JsonValue::Kind::Array, first, items.size());
        }
    }

    // The length of the well-formed UTF-8 sequence at p_, or 0.
    std::size_t Utf8Length() const {
        // The first byte sets the length and narrows the range of the second. 0xc0 and 0xc1 could
        // only begin overlong forms, and bytes above 0xf4 lie past U+10FFFF, so they give 0. The
        // bytes E2 82 AC give 3.
        const auto c0 = static_cast<unsigned char>(*p_);
        std::size_t n = 0;
        unsigned char low = 0x80, high = 0xbf;
        if (c0 >= 0xc2 && c0 <= 0xdf) {
            n = 2;
        } else if (c0 >= 0xe0 && c0 <= 0xef) {
            n = 3;
            // A smaller second byte would spell a character that fits in two bytes; the bound for
            // 0xf0 below does the same for three.
            if (c0 == 0xe0) low = 0xa0;
            if (c0 == 0xed) high = 0x9f;  // no surrogates
        } else if (c0 >= 0xf0 && c0 <= 0xf4) {
            n = 4;
            if (c0 == 0xf0) low = 0x90;
            // A larger second byte would pass U+10FFFF, the last code point.
            if (c0 == 0xf4) high = 0x8f;
        } else {
            return 0;
        }
        // Checked before p_[1] is read, so a sequence cut off by the end of the text is refused.
        if (static_cast<std::size_t>(end_ - p_) < n) return 0;
        const auto c1 = static_cast<unsigned char>(p_[1]);
        if (c1 < low || c1 > high) return 0;
        for (std::size_t i = 2; i < n; ++i)
            if ((static_cast<unsigned char>(p_[i]) & 0xc0) != 0x80) return 0;
        return n;
    }

    // A string as a view: into the text, or into the tree's own copy where it has escapes.
    bool String(const char*& chars, std::uint32_t& size) {
        // p_ must be on the opening quote; on success it ends up just past the closing one.
        ++p_;
        const char* start = p_;
        SkipPlain();
        if (p_ != end_ && *p_ == '"') {  // most strings: keys, names and paths
            chars = start;
            size = static_cast<std::uint32_t>(p_ - start);
            ++p_;
            return true;
        }
        return SpecialString(start, chars, size);
    }

    // The rest of a string that has escapes or multi-byte sequences (or is broken), from the
    // first such byte at p_ on.
    bool SpecialString(const char* start, const char*& chars, std::uint32_t& size) {
        std::string* written = nullptr;  // made at the first escape
        // `run` marks the first byte not yet copied. For ab\ncd, "ab" is appended at the
        // backslash, Escape adds the newline, and "cd" follows at the closing quote: five bytes in
        // all.
        const char* run = start;
        for (;;) {
            SkipPlain();
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                if (written) {
                    written->append(run, p_);
                    chars = written->data();
                    size = static_cast<std::uint32_t>(written->size());
                } else {
                    // Multi-byte sequences alone need no copy: once checked, their bytes in the
                    // text are already the value.
                    chars = start;
                    size = static_cast<std::uint32_t>(p_ - start);
                }
                ++p_;
                return true;
            }
            if (c == '\\') {
                if (!written) written = &s_.written.emplace_front();
                written->append(run, p_);
                if (!Escape(*written)) return false;
                run = p_;
            } else if (c < 0x20) {
                // JSON does not allow raw control characters in a string; a newline must be
                // written as an escape.
                return false;
            } else {  // a multi-byte sequence
                const std::size_t n = Utf8Length();
                if (n == 0) return false;
                p_ += n;
            }
        }
    }

    // Reads exactly four digits in either case, the highest first: 00e9 gives 0xe9.
    bool Hex4(std::uint32_t& value) {
        if (end_ - p_ < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            value <<= 4;
            if (IsDigit(c))
                value |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // Appends what one escape stands for. p_ starts on the backslash and ends just past the
    // escape, which is where SpecialString begins its next run.
    bool Escape(std::string& out) {
        ++p_;  // the backslash
        if (p_ == end_) return false;
        const char c = *p_++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        std::uint32_t code = 0;
        if (!Hex4(code)) return false;
        if (code >= 0xdc00 && code <= 0xdfff) return false;  // a low surrogate alone
        if (code >= 0xd800 && code <= 0xdbff) {
            std::uint32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(low) || low < 0xdc00 || low > 0xdfff) return false;
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xc0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xe0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
        }
        return true;
    }

    // Integers are signed when negative and unsigned otherwise, and numbers with a fraction
    // or exponent are doubles, as the general parser gives them. One out of range is left to
    // it (it makes a large integer a double, and refuses an infinite double).
    bool Number(std::uint32_t& index) {
        // The first part only checks the grammar and finds the end; the digits are converted
        // afterwards, over start to p_.
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !IsDigit(*p_)) return false;
        // A leading zero stands alone. In 01 the 1 is left over, and the caller refuses it as it
        // would other stray text.
        if (*p_ == '0')
            ++p_;
        else
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        bool real = false;
        if (p_ != end_ && *p_ == '.') {
            real = true;
            ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            real = true;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        }
        if (real) {
            double value = 0;
            if (!Real(start, value)) return false;
            JsonValue& v = Add(index);
            v.kind_ = JsonValue::Kind::Float;
            v.real_ = value;
        } else if (negative) {
            std::int64_t value = 0;
            const auto [at, ec] = std::from_chars(start, p_, value);
            // Fails on overflow, for instance below -9223372036854775808, which sends the whole
            // text to the general parser.
            if (ec != std::errc() || at != p_) return false;
            JsonValue& v = Add(index);
            v.kind_ = JsonValue::Kind::Integer;
            v.integer_ = value;
        } else {
            std::uint64_t value = 0;
            const auto [at, ec] = std::from_chars(start, p_, value);
            if (ec != std::errc() || at != p_) return false;
            JsonValue& v = Add(index);
            v.kind_ = JsonValue::Kind::Unsigned;
            v.unsigned_ = value;
        }
        return true;
    }

    // A number with a fraction or an exponent, from `start` to p_, as strtod reads it (the
    // nearest double); from_chars gives that same double without the locale or a copy.
    bool Real(const char* start, double& value) const {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        // A number that from_chars finds out of range goes on to strtod: 1e999 becomes infinity
        // and is refused, while 1e-999 becomes zero or a tiny value and is kept.
        if (const auto [at, ec] = std::from_chars(start, p_, value); ec == std::errc() && at == p_)
            return std::isfinite(value);
#endif
        // strtod, as the general parser reads doubles (with the locale's decimal point), on a
        // terminated copy; numbers in content are short.
        char text[64];
        const auto length = static_cast<std::size_t>(p_ - start);
        // One byte is needed for the terminator, so 63 characters fit. A longer number is left to
        // the general parser.
        if (length >= sizeof text) return false;
        std::memcpy(text, start, length);
        text[length] = '\0';
        // Under a locale with a decimal comma, strtod would stop at the dot and the test of `end`
        // would fail.
        if (decimalPoint_ != '.')
            if (char* dot = std::strchr(text, '.')) *dot = decimalPoint_;
        char* end = nullptr;
        value = std::strtod(text, &end);
        return end == text + length && std::isfinite(value);
    }

    static constexpr auto kSpace = [] {
        std::array<bool, 256> space{};
        space[' '] = space['\n'] = space['\r'] = space['\t'] = true;
        return space;
    }();

    // Bytes that stand for themselves inside a string: printable ASCII but the quote and the
    // backslash.
    static constexpr auto kPlain = [] {
        // 0x7f counts as plain too. The vector route agrees, since that byte is not below a space;
        // both routes must stop at the same bytes.
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = true;
        plain['"'] = plain['\\'] = false;
        return plain;
    }();

    JsonValue::Storage& s_;
    // The next unread byte, which moves forward up to end_. Both point into the storage's text, so
    // the text has to be in place before a Reader is made.
    const char* p_;
    const char* end_;
    char decimalPoint_ = '.';
    std::vector<std::unique_ptr<std::vector<Key>>> keys_;             // by depth
    std::vector<std::unique_ptr<std::vector<std::uint32_t>>> items_;  // by depth
};

JsonTree::JsonTree() : owned_(std::make_unique<Storage>()) {}
// Moving passes on the pointer to the storage, not the storage itself, so the values' pointers to
// it and into its text stay good. These members are defined here because deleting the storage
// needs its full type.
JsonTree::JsonTree(JsonTree&&) noexcept = default;
JsonTree& JsonTree::operator=(JsonTree&&) noexcept = default;
JsonTree::~JsonTree() = default;

const std::string& JsonTree::text() const {
    return owned_->text;
}

// Copies the root into the tree's own JsonValue part, so that the tree can be read as the
// document. It must come after the values are filled.
void JsonTree::SetRoot(std::uint32_t index) {
    static_cast<JsonValue&>(*this) = owned_->values[index];
}

std::optional<JsonTree> JsonTree::QuickParse(std::string text) {
    JsonTree tree;
    // The text is moved to its final place before reading, since the strings will point into it.
    tree.owned_->text = std::move(text);
    std::uint32_t root = 0;
    if (!Reader(*tree.owned_).Document(root)) return std::nullopt;
    tree.SetRoot(root);
    return tree;
}

std::optional<JsonTree> JsonTree::Parse(std::string text, std::string& error) {
    JsonTree tree;
    Storage& s = *tree.owned_;
    s.text = std::move(text);
    std::uint32_t root = 0;
    if (Reader(s).Document(root)) {
        tree.SetRoot(root);
        return tree;
    }
    // The reader leaves the text as it was, so the general parser can start over on it. `error` is
    // set only if this parse fails too.
    auto document = JsonParser::GeneralParse(s.text, error);
    if (!document) return std::nullopt;
    JsonTree general = From(*document);
    // The rebuilt tree's strings are copies in `written`, not views of the text, so the text can
    // be put in afterwards. It is there for text() to return.
    general.owned_->text = std::move(s.text);
    return general;
}

// The strings are copied, so `document` need not outlive the tree. The tree's text stays empty.
JsonTree JsonTree::From(const Json& document) {
    JsonTree tree;
    Storage& s = *tree.owned_;
    // Post order, as the reader makes them: a list's or object's entries are all there when
    // it is placed.
    struct Builder {
        JsonValue::Storage& s;
        // Storing the finished value gives the index by which its parent will name it.
        std::uint32_t Add(JsonValue v) {
            v.storage_ = &s;
            s.values.push_back(v);
            return static_cast<std::uint32_t>(s.values.size() - 1);
        }
        const char* Keep(const std::string& text) { return s.written.emplace_front(text).data(); }
        std::uint32_t Place(const Json& value) {
            JsonValue v;
            switch (value.type()) {
                case Json::value_t::boolean:
                    v.kind_ = JsonValue::Kind::Bool;
                    v.boolean_ = value.get<bool>();
                    break;
                case Json::value_t::number_unsigned:
                    v.kind_ = JsonValue::Kind::Unsigned;
                    v.unsigned_ = value.get<std::uint64_t>();
                    break;
                case Json::value_t::number_integer:
                    v.kind_ = JsonValue::Kind::Integer;
                    v.integer_ = value.get<std::int64_t>();
                    break;
                case Json::value_t::number_float:
                    v.kind_ = JsonValue::Kind::Float;
                    v.real_ = value.get<double>();
                    break;
                case Json::value_t::string: {
                    const auto& text = value.get_ref<const std::string&>();
                    v.kind_ = JsonValue::Kind::String;
                    v.chars_ = Keep(text);
                    v.size_ = static_cast<std::uint32_t>(text.size());
                    break;
                }
                case Json::value_t::array: {
                    // Gathered locally, because placing an item may append the entries of nested
                    // lists; this list's own then go in as one run.
                    std::vector<std::uint32_t> items;
                    items.reserve(value.size());
                    for (const Json& item : value) items.push_back(Place(item));
                    v.kind_ = JsonValue::Kind::Array;
                    v.first_ = static_cast<std::uint32_t>(s.entries.size());
                    v.size_ = static_cast<std::uint32_t>(items.size());
                    s.entries.insert(s.entries.end(), items.begin(), items.end());
                    break;
                }
                case Json::value_t::object: {
                    std::vector<JsonMember> members;
                    members.reserve(value.size());
                    for (const auto& [key, item] : value.items()) {
                        JsonMember m;
                        m.key_ = Keep(key);
                        m.keySize_ = static_cast<std::uint32_t>(key.size());
                        // Places the member's value, and all beneath it, before this object's
                        // members are stored, so `first_` below is taken once nested objects are
                        // done.
                        m.value_ = Place(item);
                        m.storage_ = &s;
                        members.push_back(m);
                    }
                    v.kind_ = JsonValue::Kind::Object;
                    v.first_ = static_cast<std::uint32_t>(s.members.size());
                    v.size_ = static_cast<std::uint32_t>(members.size());
                    s.members.insert(s.members.end(), members.begin(), members.end());
                    break;
                }
                default:  // null, and kinds content files cannot hold
                    break;
            }
            return Add(v);
        }
    };
    tree.SetRoot(Builder{s}.Place(document));
    return tree;
}

}  // namespace engine
