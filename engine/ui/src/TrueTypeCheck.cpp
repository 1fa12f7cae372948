/*
 * Walks an sfnt font file with bounds-checked reads and reports the first problem it meets. The
 * file-wide pass locates the tables, then derives the glyph count and the byte range of each
 * glyph, which the later table checks and the glyph walks rely on. Tables and glyphs are read
 * through windows that remember their first failure, so code can read several fields and test
 * once. Outlines are walked on request, recursing through components, and lasting verdicts are
 * kept per glyph.
 */
#include "engine/ui/src/TrueTypeCheck.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Bounds the recursion of Outline. The glyph asked for is level 0, so a chain of 17 glyphs passes
// and an 18th fails.
constexpr int kMaxComponentDepth = 16;

// Reads big-endian numbers inside one window of the file; a read outside it fails the check with
// the window's name and the file offset that was asked for.
class Window {
 public:
  // The window must itself lie inside the file, because reads are checked against its length
  // alone. Directory, Locations and Subtable establish that for the ranges they hand on.
  Window(std::span<const std::uint8_t> file, std::uint64_t start, std::uint64_t length, const char* name)
      : file_(file), start_(start), length_(length), name_(name) {}

  // Compares by subtraction because offset + size could wrap around. In a window of 100 bytes, 8
  // bytes at offset 96 fail, as only 4 remain.
  bool Has(std::uint64_t offset, std::uint64_t size) const {
    return offset <= length_ && size <= length_ - offset;
  }
  // Gives 0 when the read fails, as the other readers do, so a value means something only while
  // Ok() holds.
  std::uint16_t U16(std::uint64_t offset) {
    if (!Need(offset, 2)) return 0;
    const std::uint8_t* p = file_.data() + start_ + offset;
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
  }
  std::int16_t S16(std::uint64_t offset) { return static_cast<std::int16_t>(U16(offset)); }
  std::uint32_t U32(std::uint64_t offset) {
    if (!Need(offset, 4)) return 0;
    const std::uint8_t* p = file_.data() + start_ + offset;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  }
  std::uint8_t U8(std::uint64_t offset) {
    if (!Need(offset, 1)) return 0;
    return file_[start_ + offset];
  }
  /// Fails unless `size` bytes at `offset` are inside the window.
  bool Need(std::uint64_t offset, std::uint64_t size) {
    // The first failure sticks: later reads fail too, even those in range, and the message keeps
    // naming the original place.
    if (failed_.empty() && !Has(offset, size)) {
      failed_ = std::string(name_) + " is cut short: " + std::to_string(size) + " bytes wanted at byte " +
                std::to_string(start_ + offset) + " of the file, past its end at byte " +
                std::to_string(start_ + length_);
    }
    return failed_.empty();
  }
  void Fail(const std::string& what) {
    if (failed_.empty()) failed_ = std::string(name_) + ": " + what;
  }
  bool Ok() const { return failed_.empty(); }
  const std::string& Failure() const { return failed_; }
  std::uint64_t Length() const { return length_; }
  std::uint64_t Start() const { return start_; }

 private:
  std::span<const std::uint8_t> file_;
  std::uint64_t start_;
  std::uint64_t length_;
  const char* name_;
  std::string failed_;
};

// Where a table lies, counted from the start of the file. Directory fills it in only after
// checking that the range is inside the file; an absent table keeps `present` false.
struct Table {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  bool present = false;
};

}  // namespace

class TrueTypeCheck::Checker {
 public:
  explicit Checker(std::span<const std::uint8_t> file) : file_(file) {}

  bool Tables(std::string& failure) {
    // The order matters and the first failure ends the chain. Directory finds the tables, Metrics
    // reads the location format and glyph count that Locations needs, and CharacterMap compares
    // glyph indices with that count.
    const bool ok = Directory() && Metrics() && Locations() && CharacterMap() && Kerning() && Positioning();
    if (!ok) failure = failure_;
    return ok;
  }

  bool Glyph(std::uint32_t g, std::string& failure) {
    if (g >= glyphCount_) return true;
    failure_.clear();
    asked_ = g;
    // Cleared for each request, since a nesting failure left from an earlier glyph would make
    // Damaged forget real damage in this one.
    tooDeep_ = false;
    if (Outline(g, 0)) return true;
    failure = failure_;
    return false;
  }

  std::uint32_t GlyphCount() const { return glyphCount_; }

 private:
  // Copies a window's failure into the checker. Windows are locals, so a failure that is not
  // reported here is lost when the method returns.
  bool Report(const Window& w) {
    if (w.Ok()) return true;
    failure_ = w.Failure();
    return false;
  }
  bool Fail(const std::string& what) {
    failure_ = what;
    return false;
  }
  Window In(const Table& t, const char* name) const { return Window(file_, t.offset, t.length, name); }

  bool Directory() {
    Window header(file_, 0, file_.size(), "the table directory");
    const std::uint32_t version = header.U32(0);
    // A file under 4 bytes reads as version 0, so the short read is reported before the version is
    // judged.
    if (!header.Ok()) return Report(header);
    if (version == 0x74746366u) return Fail("a font collection (ttcf), not a single font");
    if (version == 0x4F54544Fu)
      return Fail("a font with CFF outlines (OTTO); only TrueType outlines are supported");
    if (version != 0x00010000u && version != 0x74727565u)
      return Fail("not a TrueType font (no sfnt version at byte 0)");
    const std::uint16_t count = header.U16(4);
    // Covers the whole list of records at once; the memcmp below reads the tags directly and
    // depends on it.
    header.Need(12, std::uint64_t{count} * 16);
    if (!header.Ok()) return Report(header);
    // The rasteriser takes the first table of each tag; so does this check.
    const char* wanted[] = {"cmap", "loca", "head", "glyf", "hhea", "hmtx", "kern", "GPOS", "maxp"};
    // Slot k belongs to tag k of `wanted`, and the loop that looks for missing tables skips 6 and
    // 7 by position, so all three must change together.
    Table* slots[] = {&cmap_, &loca_, &head_, &glyf_, &hhea_, &hmtx_, &kern_, &gpos_, &maxp_};
    for (std::uint16_t i = 0; i < count; ++i) {
      const std::uint64_t record = 12 + std::uint64_t{i} * 16;
      for (std::size_t k = 0; k < std::size(wanted); ++k) {
        if (slots[k]->present || std::memcmp(file_.data() + record, wanted[k], 4) != 0) continue;
        const std::uint32_t offset = header.U32(record + 8);
        const std::uint32_t length = header.U32(record + 12);
        if (!header.Has(offset, length)) {
          return Fail(std::string("table ") + wanted[k] + " (offset " + std::to_string(offset) + ", " +
                      std::to_string(length) + " bytes) lies outside the " + std::to_string(file_.size()) +
                      "-byte file");
        }
        *slots[k] = {offset, length, true};
      }
    }
    for (std::size_t k = 0; k < std::size(wanted); ++k) {
      if (k == 6 || k == 7) continue;  // kern and GPOS are optional
      if (!slots[k]->present) return Fail(std::string("the required table ") + wanted[k] + " is missing");
    }
    return true;
  }

  bool Metrics() {
    Window head = In(head_, "table head");
    locaFormat_ = head.U16(50);
    if (!Report(head)) return false;
    if (locaFormat_ > 1)
      return Fail("table head: unknown index-to-location format " + std::to_string(locaFormat_));
    Window hhea = In(hhea_, "table hhea");
    const int ascent = hhea.S16(4);
    const int descent = hhea.S16(6);
    longMetrics_ = hhea.U16(34);
    if (!Report(hhea)) return false;
    // The rasteriser divides by the font's height and sizes bitmaps by it.
    if (ascent - descent <= 0) return Fail("table hhea: the ascent is not above the descent");
    if (longMetrics_ == 0) return Fail("table hhea: no horizontal metrics");
    Window maxp = In(maxp_, "table maxp");
    glyphCount_ = maxp.U16(4);
    if (!Report(maxp)) return false;
    Window hmtx = In(hmtx_, "table hmtx");
    // Glyphs past the long metrics have 2 bytes each instead of 4. With 5 glyphs and 3 long
    // metrics the table needs 3 * 4 + 2 * 2 = 16 bytes.
    const std::uint64_t shortOnes = glyphCount_ > longMetrics_ ? glyphCount_ - longMetrics_ : 0;
    hmtx.Need(0, std::uint64_t{longMetrics_} * 4 + shortOnes * 2);
    return Report(hmtx);
  }

  // Where each glyph's data lies in glyf, as the rasteriser computes it.
  bool Locations() {
    Window loca = In(loca_, "table loca");
    const std::uint64_t entry = locaFormat_ == 0 ? 2 : 4;
    // There is one entry more than there are glyphs, because a glyph ends where the next one
    // starts.
    loca.Need(0, (std::uint64_t{glyphCount_} + 1) * entry);
    if (!Report(loca)) return false;
    starts_.resize(glyphCount_ + 1u);
    for (std::uint32_t g = 0; g <= glyphCount_; ++g) {
      // The short format stores half the byte offset: an entry of 50 means byte 100 of glyf.
      starts_[g] = locaFormat_ == 0 ? std::uint64_t{loca.U16(g * 2)} * 2 : loca.U32(g * 4);
    }
    for (std::uint32_t g = 0; g < glyphCount_; ++g) {
      // Rising offsets that stay inside glyf let Outline subtract neighbours without wrapping and
      // open a window on any glyph.
      if (starts_[g] > starts_[g + 1] || starts_[g + 1] > glyf_.length) {
        return Fail("table loca: glyph " + std::to_string(g) + " runs from byte " +
                    std::to_string(starts_[g]) + " to " + std::to_string(starts_[g + 1]) + " of a " +
                    std::to_string(glyf_.length) + "-byte glyf table");
      }
    }
    state_.assign(glyphCount_, kUnchecked);
    // Outline writes a height for composites only; empty and simple glyphs keep this 0.
    height_.assign(glyphCount_, 0);
    return true;
  }

  // Fails the walk because the glyph asked for nests its components too deep. The glyphs between
  // it and the place found may be fine when drawn on their own, so they are not marked damaged.
  bool TooDeep() {
    tooDeep_ = true;
    return Fail("table glyf: glyph " + std::to_string(asked_) + " is built of components nested more than " +
                std::to_string(kMaxComponentDepth) + " deep");
  }

  // Ends the walk of glyph g with the failure found in it or under it.
  bool Damaged(std::uint32_t g, int level) {
    // A glyph below the one asked for goes back to unchecked. Left at kChecking, it would be
    // reported as built of itself the next time it is reached.
    if (tooDeep_ && level > 0) {
      state_[g] = kUnchecked;
    } else {
      state_[g] = kDamaged;
      // Keeps the message of the innermost cause, so a composite reports what is wrong in its
      // component, and repeated requests get the same text.
      damage_[g] = failure_;
    }
    return false;
  }

  // Walks glyph g, `level` components below the glyph asked for; on success its height (how deep
  // its components nest) is known.
  bool Outline(std::uint32_t g, int level) {
    switch (state_[g]) {
      case kSound:
        // The stored height replaces a second walk: a sound glyph of height 14 met at level 3
        // would reach level 17, so it is too deep here though fine on its own.
        return level + height_[g] <= kMaxComponentDepth || TooDeep();
      case kDamaged:
        return Fail(damage_[g]);
      case kChecking:
        return Fail("table glyf: glyph " + std::to_string(g) + " is built of itself");
      case kUnchecked:
        break;
    }
    if (level > kMaxComponentDepth) return TooDeep();
    const std::uint64_t length = starts_[g + 1] - starts_[g];
    // A glyph without data, such as a space usually is, has no box to read and is sound.
    if (length == 0) {
      state_[g] = kSound;
      return true;
    }
    Window glyph(file_, glyf_.offset + starts_[g], length, "table glyf");
    const int contours = glyph.S16(0);
    glyph.Need(0, 10);  // the box
    // The box sizes the glyph's bitmap.
    if (glyph.Ok() && (glyph.S16(2) > glyph.S16(6) || glyph.S16(4) > glyph.S16(8)))
      glyph.Fail("glyph " + std::to_string(g) + ": its box's corners are the wrong way round");
    if (!Report(glyph)) return Damaged(g, level);
    if (contours > 0) {
      std::uint32_t last = 0;
      for (int c = 0; c < contours; ++c) {
        const std::uint32_t end = glyph.U16(10 + 2u * c);
        // The last end point gives the number of points, which holds only if the end points rise:
        // 3, 7, 7 fails at the third contour.
        if (c > 0 && end <= last)
          glyph.Fail("glyph " + std::to_string(g) + ": its contours' end points do not rise");
        last = end;
      }
      const std::uint64_t points = std::uint64_t{last} + 1;
      const std::uint64_t instructions = glyph.U16(10 + 2u * contours);
      // The flags start after the 10-byte header, the end points, the instruction length and the
      // instructions: 2 contours and 20 instruction bytes give 10 + 4 + 2 + 20 = 36.
      std::uint64_t at = 10 + 2u * contours + 2 + instructions;
      // Flags with their repeat counts, then how many bytes each point's x and y take.
      std::uint64_t xBytes = 0, yBytes = 0;
      std::uint8_t lastFlags = 0;
      for (std::uint64_t i = 0; i < points && glyph.Ok();) {
        const std::uint8_t flags = lastFlags = glyph.U8(at++);
        std::uint64_t repeat = 1;
        if (flags & 8) repeat += glyph.U8(at++);
        // A repeat count may run past the last point; only the points that remain need
        // coordinates.
        repeat = std::min(repeat, points - i);
        // A short coordinate takes 1 byte, one equal to the previous takes none, and others take
        // 2. For x, flags 0x02 cost 1 byte, 0x10 none and 0x00 two.
        xBytes += repeat * ((flags & 2) ? 1 : ((flags & 16) ? 0 : 2));
        yBytes += repeat * ((flags & 4) ? 1 : ((flags & 32) ? 0 : 2));
        i += repeat;
      }
      glyph.Need(at, xBytes + yBytes);
      // The rasteriser looks one point ahead of a contour that starts off the curve: past its
      // points when that contour is the last point alone.
      const bool lastAlone = contours == 1 ? last == 0 : glyph.U16(10 + 2u * (contours - 2)) + 1 == last;
      // The loop above stops at the last point, so lastFlags describes that point even when a
      // repeat count supplied it.
      if (lastAlone && !(lastFlags & 1))
        glyph.Fail("glyph " + std::to_string(g) + ": its last contour is one point off the curve");
      if (!Report(glyph)) return Damaged(g, level);
    } else if (contours < 0) {
      // Marked before descending, so a component that leads back here is caught as a cycle instead
      // of recursing.
      state_[g] = kChecking;
      int height = 0;
      std::uint64_t at = 10;
      for (bool more = true; more;) {
        const std::uint16_t flags = glyph.U16(at);
        const std::uint16_t component = glyph.U16(at + 2);
        // Components placed by matching points are not drawn by the rasteriser, which then reads
        // the rest of the glyph out of step.
        if (glyph.Ok() && !(flags & 2))
          glyph.Fail("glyph " + std::to_string(g) + ": a component is placed by matching points");
        // Steps over the offsets, then over a scale of one, two or four numbers. Flags 0x2B take 4
        // + 4 + 2 = 10 bytes and announce another component.
        at += 4 + ((flags & 1) ? 4 : 2);
        if (flags & 8) {
          at += 2;
        } else if (flags & 0x40) {
          at += 4;
        } else if (flags & 0x80) {
          at += 8;
        }
        glyph.Need(0, at);
        if (!Report(glyph)) return Damaged(g, level);
        // A component the rasteriser cannot find is skipped by it; one it finds must check out.
        if (component < glyphCount_) {
          if (!Outline(component, level + 1)) return Damaged(g, level);
          // One more than the tallest component: a composite of simple glyphs has height 1. The
          // level limit keeps it at 16 or less, so it fits the byte it is stored in.
          height = std::max(height, height_[component] + 1);
        }
        more = (flags & 0x20) != 0;
      }
      height_[g] = static_cast<std::uint8_t>(height);
    }
    state_[g] = kSound;
    return true;
  }

  bool CharacterMap() {
    Window cmap = In(cmap_, "table cmap");
    const std::uint16_t count = cmap.U16(2);
    cmap.Need(4, std::uint64_t{count} * 8);
    if (!Report(cmap)) return false;
    bool found = false;
    // Checks each subtable of an accepted encoding, not just the first, so the result does not
    // depend on which one is used for lookups.
    for (std::uint16_t i = 0; i < count; ++i) {
      const std::uint64_t record = 4 + std::uint64_t{i} * 8;
      const std::uint16_t platform = cmap.U16(record);
      const std::uint16_t encoding = cmap.U16(record + 2);
      // The encodings the rasteriser understands: Unicode, and Microsoft's Unicode BMP and full.
      if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
      found = true;
      if (!Subtable(cmap.U32(record + 4))) return false;
    }
    if (!found) return Fail("table cmap: no Unicode character map");
    return true;
  }

  // A bad index is recorded in the window; the loops in Subtable stop through map.Ok() and ignore
  // the result.
  bool MapsTo(Window& w, std::uint32_t glyph, std::uint32_t codePoint) {
    if (glyph < glyphCount_) return true;
    w.Fail("character " + std::to_string(codePoint) + " maps to glyph " + std::to_string(glyph) + " of " +
           std::to_string(glyphCount_));
    return false;
  }

  bool Subtable(std::uint32_t offset) {
    if (offset >= cmap_.length)
      return Fail("table cmap: a subtable at byte " + std::to_string(offset) + " is outside it");
    // The window runs to the end of cmap, not to the length the subtable gives for itself.
    Window map(file_, cmap_.offset + offset, cmap_.length - offset, "a cmap subtable");
    const std::uint16_t format = map.U16(0);
    if (!Report(map)) return false;
    switch (format) {
      case 0: {
        // A 6-byte header and one glyph byte for each of 256 characters.
        map.Need(0, 262);
        for (std::uint32_t c = 0; c < 256 && map.Ok(); ++c) MapsTo(map, map.U8(6 + c), c);
        break;
      }
      case 6: {
        const std::uint32_t first = map.U16(6);
        const std::uint32_t count = map.U16(8);
        for (std::uint32_t i = 0; i < count && map.Ok(); ++i) MapsTo(map, map.U16(10 + 2 * i), first + i);
        break;
      }
      case 4: {
        // Three of the search fields are stored doubled. For 5 segments the halved values must be
        // 5, 4 and 1, and the selector 2, since 4 = 2^2 is the largest power of two that fits.
        const std::uint32_t segments = map.U16(6) / 2u;
        const std::uint32_t searchRange = map.U16(8) / 2u;
        const std::uint32_t selector = map.U16(10);
        const std::uint32_t rangeShift = map.U16(12) / 2u;
        // The binary search follows these fields blindly; they must be what the segment count implies.
        std::uint32_t power = 1, log = 0;
        while (power * 2 <= segments) {
          power *= 2;
          ++log;
        }
        if (segments == 0 || searchRange != power || selector != log || rangeShift != segments - power) {
          map.Fail("format 4 search fields do not match its " + std::to_string(segments) + " segments");
          break;
        }
        // Four arrays of 2-byte values, with 2 bytes of padding after the first. With 2 segments
        // the ends lie at 14, the starts at 20, the deltas at 24 and the range offsets at 28, up
        // to byte 32.
        map.Need(14, std::uint64_t{segments} * 8 + 2);
        // Segments lie in order without overlapping, as the search needs; so every code point is
        // checked once at most.
        std::int64_t previousEnd = -1;
        for (std::uint32_t s = 0; s < segments && map.Ok(); ++s) {
          const std::uint32_t end = map.U16(14 + 2 * s);
          const std::uint32_t start = map.U16(16 + 2 * segments + 2 * s);
          if (start > end || static_cast<std::int64_t>(start) <= previousEnd) {
            map.Fail("format 4 segment " + std::to_string(s) + " is out of order");
            break;
          }
          previousEnd = end;
          const std::uint16_t delta = map.U16(16 + 4 * segments + 2 * s);
          const std::uint64_t rangeAt = 16 + 6 * std::uint64_t{segments} + 2 * s;
          const std::uint16_t rangeOffset = map.U16(rangeAt);
          // The counter is wider than 16 bits, so a segment that ends at 65535 ends the loop
          // instead of wrapping to 0.
          for (std::uint32_t c = start; c <= end && map.Ok(); ++c) {
            // The delta is added modulo 65536: character 70 with delta 65500 gives glyph 34. A
            // range offset counts from its own entry: entry at 28, offset 4 and the segment's
            // second character read byte 34.
            const std::uint32_t glyph = rangeOffset == 0
                                            ? static_cast<std::uint16_t>(c + delta)
                                            : map.U16(rangeAt + rangeOffset + 2 * std::uint64_t{c - start});
            MapsTo(map, glyph, c);
          }
        }
        break;
      }
      case 12:
      case 13: {
        const std::uint32_t groups = map.U32(12);
        map.Need(16, std::uint64_t{groups} * 12);
        for (std::uint32_t i = 0; i < groups && map.Ok(); ++i) {
          const std::uint32_t first = map.U32(16 + 12ull * i);
          const std::uint32_t last = map.U32(20 + 12ull * i);
          const std::uint32_t glyph = map.U32(24 + 12ull * i);
          if (last < first) {
            map.Fail("a group's last character is below its first");
            break;
          }
          // Format 12 counts glyphs up along the group and format 13 gives all its characters one
          // glyph, so testing the highest covers the group. Characters 100 to 104 from glyph 10
          // reach 14 in format 12 and stay at 10 in format 13.
          const std::uint64_t highest = format == 12 ? std::uint64_t{glyph} + (last - first) : glyph;
          // The sum can exceed 32 bits; a plain cast could wrap it to a small, valid index, so it
          // is capped.
          if (highest >= glyphCount_)
            MapsTo(map, static_cast<std::uint32_t>(std::min<std::uint64_t>(highest, UINT32_MAX)), last);
        }
        break;
      }
      default:
        map.Fail("format " + std::to_string(format) + " is not supported");
    }
    return Report(map);
  }

  bool Kerning() {
    if (!kern_.present) return true;
    Window kern = In(kern_, "table kern");
    const std::uint16_t tables = kern.U16(2);
    const std::uint16_t coverage = kern.U16(8);
    if (!Report(kern)) return false;
    // Pairs of 6 bytes follow an 18-byte start, so 100 pairs need 600 bytes from byte 18. Just the
    // first subtable is looked at, and only with this coverage value.
    if (tables >= 1 && coverage == 1) kern.Need(18, std::uint64_t{kern.U16(10)} * 6);
    return Report(kern);
  }

  // The largest coverage index a coverage table can give (-1 when it gives none).
  std::int64_t CoverageReach(Window& w, std::uint64_t at) {
    const std::uint16_t format = w.U16(at);
    const std::uint16_t count = w.U16(at + 2);
    if (format == 1) {
      w.Need(at + 4, std::uint64_t{count} * 2);
      return std::int64_t{count} - 1;
    }
    if (format == 2) {
      w.Need(at + 4, std::uint64_t{count} * 6);
      std::int64_t reach = -1;
      for (std::uint16_t r = 0; r < count && w.Ok(); ++r) {
        const std::int64_t first = w.U16(at + 4 + 6ull * r);
        const std::int64_t last = w.U16(at + 6 + 6ull * r);
        const std::int64_t index = w.U16(at + 8 + 6ull * r);
        // Indices count up along a range: glyphs 20 to 24 starting at index 3 reach 3 + 24 - 20 =
        // 7.
        reach = std::max(reach, index + last - first);
      }
      return reach;
    }
    // With an unknown format nothing is covered, and Positioning skips the subtable.
    return -1;
  }

  // Format 1 is a plain array of 2-byte classes after a 6-byte header; format 2 is a list of
  // 6-byte ranges after 4 bytes.
  void ClassDefinition(Window& w, std::uint64_t at) {
    const std::uint16_t format = w.U16(at);
    if (format == 1) w.Need(at + 6, std::uint64_t{w.U16(at + 4)} * 2);
    if (format == 2) w.Need(at + 4, std::uint64_t{w.U16(at + 2)} * 6);
  }

  // The pair adjustments the rasteriser reads for kerning (lookup type 2, value formats 4 and 0).
  bool Positioning() {
    if (!gpos_.present) return true;
    Window gpos = In(gpos_, "table GPOS");
    if (gpos.U16(0) != 1 || gpos.U16(2) != 0) return Report(gpos);  // the rasteriser reads nothing further
    const std::uint64_t list = gpos.U16(8);
    const std::uint16_t lookups = gpos.U16(list);
    for (std::uint16_t i = 0; i < lookups && gpos.Ok(); ++i) {
      // Offsets are relative to their parent: a lookup to the list, a subtable to its lookup, and
      // coverage, classes and pair sets to the subtable.
      const std::uint64_t lookup = list + gpos.U16(list + 2 + 2ull * i);
      const std::uint16_t type = gpos.U16(lookup);
      const std::uint16_t subtables = gpos.U16(lookup + 4);
      if (type != 2) continue;
      for (std::uint16_t s = 0; s < subtables && gpos.Ok(); ++s) {
        const std::uint64_t table = lookup + gpos.U16(lookup + 6 + 2ull * s);
        const std::uint16_t format = gpos.U16(table);
        const std::int64_t reach = CoverageReach(gpos, table + gpos.U16(table + 2));
        if (reach < 0 || (format != 1 && format != 2)) continue;
        if (gpos.U16(table + 4) != 4 || gpos.U16(table + 6) != 0) continue;
        if (format == 1) {
          const std::uint16_t sets = gpos.U16(table + 8);
          // The offset of a pair set, and its count, are read before the index is checked.
          for (std::int64_t c = 0; c <= reach && gpos.Ok(); ++c) {
            const std::uint64_t set = table + gpos.U16(table + 10 + 2 * static_cast<std::uint64_t>(c));
            const std::uint16_t pairs = gpos.U16(set);
            // A pair is the second glyph and one adjustment, 2 bytes each, which holds because
            // other value formats were skipped above.
            if (c < sets) gpos.Need(set + 2, std::uint64_t{pairs} * 4);
          }
        } else {
          ClassDefinition(gpos, table + gpos.U16(table + 8));
          ClassDefinition(gpos, table + gpos.U16(table + 10));
          // One 2-byte adjustment for each pair of classes: 3 first and 5 second classes need 30
          // bytes. The product is taken in 64 bits, so large counts cannot overflow it.
          gpos.Need(table + 16, 2ull * gpos.U16(table + 12) * gpos.U16(table + 14));
        }
      }
    }
    return Report(gpos);
  }

  std::span<const std::uint8_t> file_;
  Table cmap_, loca_, head_, glyf_, hhea_, hmtx_, kern_, gpos_, maxp_;
  std::uint16_t locaFormat_ = 0;
  std::uint16_t longMetrics_ = 0;
  std::uint32_t glyphCount_ = 0;
  // Byte offsets into glyf, one more than there are glyphs; glyph g occupies starts_[g] up to
  // starts_[g + 1].
  std::vector<std::uint64_t> starts_;
  // A glyph goes from unchecked to sound or damaged, and those two are final. kChecking lasts only
  // while a composite's components are walked.
  enum GlyphState : std::uint8_t { kUnchecked, kChecking, kSound, kDamaged };
  std::vector<GlyphState> state_;
  std::vector<std::uint8_t> height_;                       // of each sound glyph: 0 unless it is a composite
  std::unordered_map<std::uint32_t, std::string> damage_;  // what is wrong with each damaged glyph
  // The latest failure; Tables and Glyph copy it out to the caller.
  std::string failure_;
  std::uint32_t asked_ = 0;  // the glyph being checked
  bool tooDeep_ = false;     // the failure is the asked glyph's nesting, not a glyph's own damage
};

// Defined here, where Checker is complete, because the unique_ptr must be able to delete it.
TrueTypeCheck::TrueTypeCheck() = default;
TrueTypeCheck::~TrueTypeCheck() = default;

bool TrueTypeCheck::CheckTables(std::span<const std::uint8_t> bytes, std::string& failure) {
  checker_ = std::make_unique<Checker>(bytes);
  if (checker_->Tables(failure)) return true;
  // Without a checker, CheckGlyph refuses each request and GlyphCount gives 0, so a rejected font
  // cannot be walked with half-filled tables.
  checker_.reset();
  return false;
}

bool TrueTypeCheck::CheckGlyph(std::uint32_t glyph, std::string& failure) {
  if (!checker_) {
    failure = "the font's tables are not checked";
    return false;
  }
  return checker_->Glyph(glyph, failure);
}

std::uint32_t TrueTypeCheck::GlyphCount() const { return checker_ ? checker_->GlyphCount() : 0; }

}  // namespace engine
