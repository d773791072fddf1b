// The source-form half of the property layouts (included by property_layout.h).
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <variant>

namespace wufu::layout {

namespace detail {

// The fields of a font description in its source form, in their stored order; each key goes after
// the blob's own key and a dot. The face name, which is not a number, follows them.
struct FontField {
  const char* key;
  std::variant<std::int32_t LogFont::*, std::uint8_t LogFont::*> member;
  // Only the pitch and family entry sets this, so it alone prints in hex.
  bool hex = false;
};

// The order here is both the order font_entries prints the sub-entries and the order take_font
// takes them. Each member's type, signed 32-bit or unsigned 8-bit, sets the range take_font
// accepts, for instance 0 to 255 for italic.
inline const FontField font_fields[] = {
    {"height", &LogFont::height},
    {"width", &LogFont::width},
    {"escapement", &LogFont::escapement},
    {"orientation", &LogFont::orientation},
    {"weight", &LogFont::weight},
    {"italic", &LogFont::italic},
    {"underline", &LogFont::underline},
    {"strike-out", &LogFont::strike_out},
    {"character set", &LogFont::char_set},
    {"output precision", &LogFont::out_precision},
    {"clipping precision", &LogFont::clip_precision},
    {"quality", &LogFont::quality},
    {"pitch and family", &LogFont::pitch_and_family, true},
};

// Appends one entry per font field under "key.sub", then the face text, then the face leftovers.
// With the key "font" the first entry is "font.height", the key take_font looks for to recognise
// this form.
inline void font_entries(const std::string& key, const LogFont& f, SourceEntries& out) {
  auto k = [&](const char* sub) { return key + "." + sub; };
  for (const FontField& field : font_fields) {
    // Both member types widen to a 64-bit value, so one path prints them.
    const std::int64_t n = std::visit([&](auto m) -> std::int64_t { return f.*m; }, field.member);
    out.push_back({k(field.key), field.hex ? SourceValue::hex(n) : SourceValue::num(n), {}});
  }
  out.push_back({k("face"), SourceValue::txt(f.face()), {}});
  Bytes leftovers = f.face_leftovers();
  bool any = false;
  // All-zero leftovers are left out, and take_font then hands set_face an empty leftover run.
  for (auto b : leftovers) any = any || b != 0;
  if (any) out.push_back({k("face leftovers"), SourceValue::blob(std::move(leftovers)), {}});
}

// Source entries taken one key at a time, in order; what is not taken is an unknown key. Each
// take is a lookup, so that a long text list is read in linear time.
class EntryQueue {
 public:
  // Groups entry indices by key in source order, so repeated keys, such as a text list's items,
  // are handed out in the order they stand.
  explicit EntryQueue(const SourceEntries& entries) : entries_(entries), taken_(entries.size()) {
    for (std::size_t i = 0; i < entries.size(); ++i) by_key_[entries[i].key].indices.push_back(i);
  }

  // Returns the next entry with this key not yet taken, or null when there is none or all are
  // taken. The entry is marked taken and remembered for last_taken_at. The pointer refers into the
  // entries given at construction, which must outlive the queue.
  const SourceEntry* take(const std::string& key) {
    auto it = by_key_.find(key);
    if (it == by_key_.end() || it->second.next == it->second.indices.size()) return nullptr;
    const std::size_t i = it->second.indices[it->second.next++];
    taken_[i] = true;
    last_ = &entries_[i];
    return last_;
  }
  // Like take without consuming: tells whether another entry with this key remains.
  bool has(const std::string& key) const {
    auto it = by_key_.find(key);
    return it != by_key_.end() && it->second.next < it->second.indices.size();
  }
  // A linear scan, run once at the end of from_source, so the first leftover entry is reported in
  // source order.
  const SourceEntry* first_untaken() const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (!taken_[i]) return &entries_[i];
    }
    return nullptr;
  }
  // Where the entry taken last stands; nowhere before the first take.
  Position last_taken_at() const { return last_ != nullptr ? last_->at : Position{}; }

 private:
  // One key's entry indices in source order; next is the first not yet handed out.
  struct Queue {
    std::vector<std::size_t> indices;
    std::size_t next = 0;
  };
  const SourceEntries& entries_;
  std::vector<bool> taken_;
  std::map<std::string, Queue, std::less<>> by_key_;
  const SourceEntry* last_ = nullptr;
};

// An error about the entry `key`, at `at`: where the entry stands, or nowhere when it is missing.
inline ReadError field_error(const std::string& key, const std::string& why, Position at = {}) {
  // The message names the key first, for example: field "left": missing.
  return ReadError{at, "field \"" + key + "\": " + why};
}

// A number field's value: named by its enumeration, or as a number.
inline SourceValue number_value(std::int64_t n, bool hex, ValueNames names) {
  // The first name with an equal value wins; a value no name covers falls back to a number, in hex
  // when asked.
  for (const ValueName& v : names) {
    if (v.value == n) return SourceValue::named(v.name);
  }
  return hex ? SourceValue::hex(n) : SourceValue::num(n);
}

// Takes the entry for key and stores its value in out, returning an error or nullopt; out is
// written only on success. A name must be one of names and skips the range check; a number must
// lie in lo to hi inclusive. A missing key has no entry, so its error has no position.
inline std::optional<ReadError> take_number(EntryQueue& q, const std::string& key, std::int64_t lo,
                                            std::int64_t hi, std::int64_t& out,
                                            ValueNames names = {}) {
  const SourceEntry* e = q.take(key);
  if (!e) return field_error(key, "missing");
  const SourceValue& v = e->value;
  if (v.form == SourceValue::Form::name) {
    for (const ValueName& n : names) {
      if (v.text == n.name) {
        out = n.value;
        return std::nullopt;
      }
    }
    std::string known;
    // Joins the names with commas for the message; with no names the message asks only for a
    // number.
    for (const ValueName& n : names) known += std::string(known.empty() ? "" : ", ") + n.name;
    return field_error(
        key,
        "\"" + v.text + "\" is not " + (known.empty() ? "a number" : "a number or one of " + known),
        e->at);
  }
  if (!v.is_number()) return field_error(key, "a number is wanted here", e->at);
  if (v.number < lo || v.number > hi) {
    return field_error(key, std::to_string(v.number) + " is out of range", e->at);
  }
  out = v.number;
  return std::nullopt;
}

// out is written only when the entry is a quoted text.
inline std::optional<ReadError> take_text(EntryQueue& q, const std::string& key, std::string& out) {
  const SourceEntry* e = q.take(key);
  if (!e) return field_error(key, "missing");
  if (e->value.form != SourceValue::Form::text) {
    return field_error(key, "a quoted text is wanted here", e->at);
  }
  out = e->value.text;
  return std::nullopt;
}

// Only the bytes form is accepted; the message lists the spellings that produce it.
inline std::optional<ReadError> take_bytes(EntryQueue& q, const std::string& key, Bytes& out) {
  const SourceEntry* e = q.take(key);
  if (!e) return field_error(key, "missing");
  if (e->value.form != SourceValue::Form::bytes) {
    return field_error(key, "bytes are wanted here (none, hex:... or file:...)", e->at);
  }
  out = e->value.bytes;
  return std::nullopt;
}

// A font may come either as one bytes entry under the key itself, taken in preference when
// present, or as the sub-entries font_entries prints, recognised by "key.height". The first
// sub-entry that fails ends the read.
inline std::optional<ReadError> take_font(EntryQueue& q, const std::string& key, Bytes& out) {
  if (q.has(key)) return take_bytes(q, key, out);
  if (!q.has(key + ".height")) return field_error(key, "missing");
  LogFont f;
  for (const FontField& field : font_fields) {
    // Each sub-field is range-checked against its own member type, so an 8-bit field rejects 256
    // while a 32-bit one accepts negative values.
    auto e = std::visit(
        [&](auto m) -> std::optional<ReadError> {
          using T = std::remove_reference_t<decltype(f.*m)>;
          std::int64_t n = 0;
          auto error = take_number(q, key + "." + field.key, std::numeric_limits<T>::min(),
                                   std::numeric_limits<T>::max(), n);
          if (!error) f.*m = static_cast<T>(n);
          return error;
        },
        field.member);
    if (e) return e;
  }
  // The face name is NUL-terminated in its 32 bytes, except when it fills all of them.
  std::string face;
  if (auto e = take_text(q, key + ".face", face)) return e;
  // The length counts the text's stored GBK bytes.
  if (face.size() > 32) {
    return field_error(key + ".face", "longer than 32 GBK bytes", q.last_taken_at());
  }
  Bytes leftovers;
  if (q.has(key + ".face leftovers")) {
    if (auto e = take_bytes(q, key + ".face leftovers", leftovers)) return e;
    // A 32-byte face has no NUL, so no bytes can follow it.
    if (face.size() == 32) {
      return field_error(key + ".face leftovers", "a face name of 32 bytes leaves no room",
                         q.last_taken_at());
    }
    // Face, NUL and leftovers fill 32 bytes: a 5-byte face needs exactly 26 leftover bytes.
    if (leftovers.size() != 31 - face.size()) {
      return field_error(
          key + ".face leftovers",
          "must hold the " + std::to_string(31 - face.size()) + " bytes after the face name's NUL",
          q.last_taken_at());
    }
  }
  f.set_face(face, leftovers);
  out = write_font_description(f);
  return std::nullopt;
}

}  // namespace detail

// Emits "format version" first, then each field its version stores, in layout order, then
// "trailing bytes" only when there are any. The entries carry no position.
template <class P>
SourceEntries to_source(const Layout<P>& layout, const P& p) {
  SourceEntries out;
  out.push_back({"format version", SourceValue::num(p.version), {}});
  for (const auto& field : layout.fields) {
    if (detail::since_of(field) > p.version) continue;
    std::visit(
        [&](const auto& f) {
          using F = std::decay_t<decltype(f)>;
          if constexpr (std::is_same_v<F, Word<P>>) {
            out.push_back({f.key, detail::number_value(p.*f.member, f.hex, f.names), {}});
          } else if constexpr (std::is_same_v<F, SignedWord<P>>) {
            out.push_back({f.key, detail::number_value(p.*f.member, false, f.names), {}});
          } else if constexpr (std::is_same_v<F, Text<P>>) {
            out.push_back({f.key, SourceValue::txt(p.*f.member), {}});
          } else if constexpr (std::is_same_v<F, Blob<P>>) {
            const Bytes& b = p.*f.member;
            // A font blob that does not parse as a font description falls back to the bytes form,
            // so its bytes are still printed.
            auto font = f.form == BlobForm::font ? parse_font_description(b) : std::nullopt;
            if (font) {
              detail::font_entries(f.key, *font, out);
            } else {
              // The file forms pass the field key as the value's name, and record_file also passes
              // true; the plain and font forms pass an empty name.
              const bool file = f.form == BlobForm::file || f.form == BlobForm::record_file;
              out.push_back(
                  {f.key,
                   SourceValue::blob(b, file ? f.key : "", f.form == BlobForm::record_file),
                   {}});
            }
          } else {
            const auto& list = p.*f.member;
            // A text list prints its count under "key count", then one entry per text, all under
            // the same key; an empty list prints only a count of 0.
            out.push_back({std::string(f.key) + " count",
                           SourceValue::num(static_cast<std::int64_t>(list.size())),
                           {}});
            for (const auto& t : list) out.push_back({f.key, SourceValue::txt(t), {}});
          }
        },
        field);
  }
  if (!p.trailing.empty()) out.push_back({"trailing bytes", SourceValue::blob(p.trailing), {}});
  return out;
}

// Entries may stand in any order, since each is looked up by key; only entries sharing a key keep
// their relative order. The format version must lie between 0 and max_version. The first failing
// field ends the build. A field newer than the version is never taken and is reported as an
// unknown key.
template <class P>
Result<P> from_source(const Layout<P>& layout, const SourceEntries& entries) {
  detail::EntryQueue q(entries);
  std::int64_t n = 0;
  if (auto e = detail::take_number(q, "format version", 0, layout.max_version, n)) return *e;
  // Fields the chosen version does not store keep their absent values.
  P p = layout.absent;
  p.version = static_cast<std::uint32_t>(n);
  for (const auto& field : layout.fields) {
    if (detail::since_of(field) > p.version) continue;
    std::optional<ReadError> error = std::visit(
        [&](const auto& f) -> std::optional<ReadError> {
          using F = std::decay_t<decltype(f)>;
          if constexpr (std::is_same_v<F, Word<P>>) {
            auto e = detail::take_number(q, f.key, 0, std::numeric_limits<std::uint32_t>::max(), n,
                                         f.names);
            if (!e) p.*f.member = static_cast<std::uint32_t>(n);
            return e;
          } else if constexpr (std::is_same_v<F, SignedWord<P>>) {
            auto e = detail::take_number(q, f.key, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max(), n, f.names);
            if (!e) p.*f.member = static_cast<std::int32_t>(n);
            return e;
          } else if constexpr (std::is_same_v<F, Text<P>>) {
            return detail::take_text(q, f.key, p.*f.member);
          } else if constexpr (std::is_same_v<F, Blob<P>>) {
            if (f.form == BlobForm::font) return detail::take_font(q, f.key, p.*f.member);
            return detail::take_bytes(q, f.key, p.*f.member);
          } else {
            const std::string count_key = std::string(f.key) + " count";
            if (auto e = detail::take_number(q, count_key, 0,
                                             std::numeric_limits<std::uint32_t>::max(), n)) {
              return e;
            }
            auto& list = p.*f.member;
            // Cleared because absent may already hold texts.
            list.clear();
            // Fails as soon as the entries with this key run out before the count. Entries beyond
            // the count stay untaken and are rejected at the end.
            for (std::int64_t i = 0; i < n; ++i) {
              if (!q.has(f.key)) {
                return detail::field_error(f.key,
                                           "fewer entries than its count of " + std::to_string(n),
                                           q.last_taken_at());
              }
              list.emplace_back();
              if (auto e = detail::take_text(q, f.key, list.back())) return e;
            }
            return std::nullopt;
          }
        },
        field);
    if (error) return *error;
  }
  // Optional, matching to_source, which prints trailing bytes only when there are any.
  if (q.has("trailing bytes")) {
    if (auto e = detail::take_bytes(q, "trailing bytes", p.trailing)) return *e;
  }
  // Any entry left over, such as a misspelt key, a second entry for a single field or a field
  // newer than the version, rejects the whole source.
  if (const SourceEntry* e = q.first_untaken()) {
    return detail::field_error(
        e->key, "not a field of this kind at format version " + std::to_string(p.version), e->at);
  }
  return p;
}

}  // namespace wufu::layout
