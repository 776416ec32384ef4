#include "foundation/saxrawindex.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>

namespace qx {

namespace {

bool IsWhite(char c) {
  return c == '\t' || c == '\r' || c == '\n' || c == ' ';
}

bool FitsPositions(std::string_view text) {
  return text.size() < std::numeric_limits<std::uint32_t>::max();
}

// Texts are hashed as polynomials modulo the prime 2^61 - 1 at a base chosen at
// random once per run, so that no text can be made to collide on purpose.
constexpr std::uint64_t kPrime = (std::uint64_t{1} << 61) - 1;

std::uint64_t MulMod(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  std::uint64_t r = static_cast<std::uint64_t>(product & kPrime) + static_cast<std::uint64_t>(product >> 61);
  if (r >= kPrime) r -= kPrime;
  return r;
}

std::uint64_t AddMod(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r = a + b;
  if (r >= kPrime) r -= kPrime;
  return r;
}

std::uint64_t RandomBase() {
  static const std::uint64_t base = [] {
    std::random_device device;
    const std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return (std::uint64_t{1} << 20) + bits % (kPrime - (std::uint64_t{1} << 21));
  }();
  return base;
}

std::uint64_t HashOf(std::string_view text, std::uint64_t base) {
  std::uint64_t h = 0;
  for (const char c : text) h = AddMod(MulMod(h, base), static_cast<unsigned char>(c) + 1u);
  return h;
}

}  // namespace

// --- end tags ----------------------------------------------------------------------------------

std::unique_ptr<TSaxEndTagIndex> TSaxEndTagIndex::Build(std::string_view text, size_t from) {
  if (!FitsPositions(text)) return nullptr;
  std::unique_ptr<TSaxEndTagIndex> index(new TSaxEndTagIndex());
  index->text_ = text;
  const char* s = text.data();
  const size_t n = text.size();
  // Every end tag: where its name starts and its length. A name ends at a
  // blank, ">" or "/" (none of which an element name holds), so that the
  // names of two end tags never overlap and all of them together are no
  // longer than the text.
  struct Tag {
    std::uint32_t Start;
    std::uint32_t Length;
  };
  std::vector<Tag> tags;
  for (size_t i = from; i + 1 < n;) {
    const void* lt = std::memchr(s + i, '<', n - 1 - i);
    if (!lt) break;
    const size_t p = static_cast<size_t>(static_cast<const char*>(lt) - s);
    if (s[p + 1] != '/') {
      i = p + 1;
      continue;
    }
    size_t e = p + 2;
    while (e < n && s[e] != ' ' && s[e] != '>' && s[e] != '/') ++e;
    tags.push_back({static_cast<std::uint32_t>(p + 2), static_cast<std::uint32_t>(e - p - 2)});
    i = p + 2;
  }
  const auto name = [s](const Tag& t) { return std::string_view(s + t.Start, t.Length); };
  std::sort(tags.begin(), tags.end(), [&](const Tag& a, const Tag& b) {
    const int c = name(a).compare(name(b));
    return c < 0 || (c == 0 && a.Start < b.Start);
  });
  // One entry per name, with the place of its last end tag.
  std::vector<std::uint32_t> latest;
  for (size_t i = 0; i < tags.size();) {
    size_t j = i;
    while (j + 1 < tags.size() && name(tags[j + 1]) == name(tags[i])) ++j;
    index->names_.push_back({tags[i].Start, tags[i].Length});
    latest.push_back(tags[j].Start - 2);
    i = j + 1;
  }
  const size_t m = latest.size();
  index->latest_.assign(2 * m, 0);
  std::copy(latest.begin(), latest.end(), index->latest_.begin() + static_cast<std::ptrdiff_t>(m));
  for (size_t i = m; i-- > 1;) index->latest_[i] = std::max(index->latest_[2 * i], index->latest_[2 * i + 1]);
  return index;
}

bool TSaxEndTagIndex::MayStand(std::string_view name, size_t at) const {
  if (name.find_first_of(" >/") != std::string_view::npos) return true;
  const auto text = [this](const Entry& e) { return text_.substr(e.Start, e.Length); };
  // "</" + Name stands where an end tag's name begins with Name: those names
  // are one range in name order.
  const auto first = std::lower_bound(names_.begin(), names_.end(), name,
                                      [&](const Entry& e, std::string_view n) { return text(e) < n; });
  const auto last = std::partition_point(first, names_.end(), [&](const Entry& e) {
    const std::string_view t = text(e);
    return t.size() >= name.size() && t.compare(0, name.size(), name) == 0;
  });
  const size_t m = names_.size();
  size_t lo = static_cast<size_t>(first - names_.begin()) + m;
  size_t hi = static_cast<size_t>(last - names_.begin()) + m;
  for (; lo < hi; lo /= 2, hi /= 2) {
    if ((lo & 1) && latest_[lo++] >= at) return true;
    if ((hi & 1) && latest_[--hi] >= at) return true;
  }
  return false;
}

// --- marker comments ---------------------------------------------------------------------------

std::unique_ptr<TSaxMarkerIndex> TSaxMarkerIndex::Build(std::string_view text, size_t from) {
  if (!FitsPositions(text)) return nullptr;
  std::unique_ptr<TSaxMarkerIndex> index(new TSaxMarkerIndex());
  index->text_ = text;
  index->base_ = RandomBase();
  const std::uint64_t base = index->base_;
  const char* s = text.data();
  const size_t n = text.size();
  // The comment openers, and where each one's text ends: at the first "-->"
  // after it.
  std::vector<std::uint32_t> opens, closes;
  for (const char* p = s + from; (p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(s + n - p))));
       ++p)
    if (s + n - p >= 4 && std::memcmp(p, "<!--", 4) == 0) opens.push_back(static_cast<std::uint32_t>(p - s));
  for (const char* p = s + from; (p = static_cast<const char*>(std::memchr(p, '>', static_cast<size_t>(s + n - p))));
       ++p)
    if (p - s >= static_cast<std::ptrdiff_t>(from) + 2 && p[-1] == '-' && p[-2] == '-')
      closes.push_back(static_cast<std::uint32_t>(p - s - 2));
  // Openers closed by the same "-->" have texts that end together; each
  // text's hash is taken from the end backwards in one pass for all of them,
  // so that nested openers cost no more than the characters they span.
  size_t c = 0;
  for (size_t i = 0; i < opens.size();) {
    while (c < closes.size() && closes[c] < opens[i] + 4) ++c;
    if (c == closes.size()) break;
    const std::uint32_t close = closes[c];
    size_t j = i;
    while (j + 1 < opens.size() && opens[j + 1] + 4 <= close) ++j;
    std::uint64_t hash = 0, power = 1;
    size_t k = j + 1;
    for (size_t at = close; k > i;) {
      if (at == opens[k - 1] + 4) {
        --k;
        index->comments_.push_back({hash, static_cast<std::uint32_t>(close - at), opens[k], 0});
        continue;
      }
      --at;
      hash = AddMod(hash, MulMod(static_cast<unsigned char>(s[at]) + 1u, power));
      power = MulMod(power, base);
    }
    i = j + 1;
  }
  std::sort(index->comments_.begin(), index->comments_.end(), [](const Entry& a, const Entry& b) {
    if (a.Length != b.Length) return a.Length < b.Length;
    if (a.Hash != b.Hash) return a.Hash < b.Hash;
    return a.At < b.At;
  });
  return index;
}

bool TSaxMarkerIndex::Find(std::string_view mark, size_t at, size_t& found, size_t& next) {
  // A mark without "-->" ends where the comment's own text ends: the marker
  // stands exactly where a comment's text is the mark. (A "-->" cannot begin
  // in the mark and end in the "-->" after it, which begins with "--".)
  if (mark.find("-->") != std::string_view::npos) return false;
  found = std::string_view::npos;
  next = text_.size();
  const Entry key{HashOf(mark, base_), static_cast<std::uint32_t>(mark.size()), 0, 0};
  const auto less = [](const Entry& a, const Entry& b) {
    if (a.Length != b.Length) return a.Length < b.Length;
    if (a.Hash != b.Hash) return a.Hash < b.Hash;
    return a.At < b.At;
  };
  Entry from = key;
  from.At = static_cast<std::uint32_t>(std::min<size_t>(at, std::numeric_limits<std::uint32_t>::max()));
  for (auto it = std::lower_bound(comments_.begin(), comments_.end(), from, less);
       it != comments_.end() && it->Length == key.Length && it->Hash == key.Hash; ++it) {
    if (text_.compare(it->At + 4, mark.size(), mark) != 0) continue;  // another text of the same hash
    if (it->Next == 0) {
      size_t after = it->At + 4 + mark.size() + 3;
      while (after < text_.size() && IsWhite(text_[after])) ++after;
      it->Next = static_cast<std::uint32_t>(after + 1);
    }
    found = it->At;
    next = it->Next - 1;
    return true;
  }
  return true;
}

}  // namespace qx
