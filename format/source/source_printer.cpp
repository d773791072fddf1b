// Printing a description in its source form.
#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>

#include "format/gbk.h"
#include "format/picture_kind.h"
#include "format/record_layout.h"
#include "format/source/source_form.h"
#include "format/source/source_values.h"

namespace wufu::source {

namespace fs = std::filesystem;

namespace {

const char* extension_for(ByteSpan b) {
  switch (pictures::recognise_picture(b)) {
    case pictures::PictureKind::bmp:
      return ".bmp";
    case pictures::PictureKind::jpeg:
      return ".jpg";
    case pictures::PictureKind::png:
      return ".png";
    case pictures::PictureKind::icon:
      return ".ico";
    case pictures::PictureKind::cursor:
      return ".cur";
    case pictures::PictureKind::gif:
      return ".gif";
    case pictures::PictureKind::pcx8:
    case pictures::PictureKind::pcx1:
      return ".pcx";
    default:
      return ".bin";
  }
}

// Whether a record's name can be the stem of a file name that reads back from its `file:` line:
// printable, no folder separator or other character that file systems or shells treat specially,
// not hidden, no space at either end, and short enough.
bool usable_file_stem(const std::string& utf8) {
  if (utf8.empty() || utf8.size() > 120) return false;
  if (utf8.front() == '.' || utf8.front() == '-' || utf8.front() == ' ' || utf8.back() == ' ') {
    return false;
  }
  for (unsigned char c : utf8) {
    if (c < 0x20 || c == 0x7F) return false;
    if (std::strchr("/\\:*?\"<>|#", c) != nullptr) return false;
  }
  return true;
}

class Printer {
 public:
  Printer(FormatKinds kinds, fs::path files_dir, fs::path files_relative)
      : kinds_(kinds),
        files_dir_(std::move(files_dir)),
        files_relative_(std::move(files_relative)) {}

  Result<PrintedSource> print(const WindowDescription& d) {
    out_ << "# The window description of wufu, in its source form; tools/describe builds the\n"
            "# stored block from it.\n";
    out_ << "description\n";
    if (!d.trailing.empty()) line(2, "trailing bytes", blob(d.trailing, {}));
    for (const auto& w : d.windows) {
      out_ << "\nwindow " << hex32(w.id) << "\n";
      line(2, "slot", hex32(w.slot));
      line(2, "reserved word 1", hex32(w.reserved_word_1));
      line(2, "reserved word 2", hex32(w.reserved_word_2));
      line(2, "reserved text 1", quote(w.reserved_text_1));
      line(2, "reserved text 2", quote(w.reserved_text_2));
      if (w.stored_table) {
        out_ << "  # The records below are not laid out back to back; the table is kept whole.\n";
        line(2, "record table", blob(*w.stored_table, {}));
      }
      for (const auto& r : w.records) record(r);
    }
    return PrintedSource{out_.str(), std::move(files_)};
  }

 private:
  void line(int indent, const std::string& key, const std::string& value) {
    out_ << std::string(indent, ' ') << key << " = " << value << "\n";
  }

  std::string blob(const Bytes& b, const std::string& file_stem) {
    if (b.empty() || file_stem.empty() || files_dir_.empty()) {
      return written(SourceValue::blob(b));
    }
    std::string name = file_stem + extension_for(b);
    for (int n = 2; used_.count(name) != 0; ++n) {
      name = file_stem + "-" + std::to_string(n) + extension_for(b);
    }
    used_.insert(name);
    files_.push_back({files_dir_ / fs::u8path(name), b});
    return "file:" + (files_relative_ / fs::u8path(name)).generic_string();
  }

  // The stem of a file written for a record's blob: the record's name, with the field's key
  // unless the field is the record's picture. A name that would not make a plain file name, or
  // one that would not read back from its `file:` line, gives way to the key.
  std::string file_stem(const Record& r, const std::string& key, bool is_picture) {
    std::string base;
    if (auto utf8 = gbk_to_utf8(r.common.name); utf8 && usable_file_stem(*utf8)) base = *utf8;
    std::string k = key;
    std::replace(k.begin(), k.end(), ' ', '-');
    if (base.empty()) return k;
    return is_picture ? base : base + "-" + k;
  }

  void text_line(int indent, const std::string& key, const std::string& gbk) {
    if (auto lines = as_lines(gbk)) {
      out_ << std::string(indent, ' ') << key << " =\n";
      for (const auto& l : *lines) {
        out_ << std::string(indent + 2, ' ') << (l.empty() ? "|" : "| " + l) << "\n";
      }
    } else {
      line(indent, key, quote(gbk));
    }
  }

  // The line of one common field, as its layout declares it.
  void common_line(const CommonFields& f, const layout::CommonField& field,
                   const FormatKind* kind) {
    const std::string key = field.key;
    auto run = [&](ByteSpan b) { line(2, key, "hex:" + hex_bytes(b)); };
    const auto print = layout::Overloaded{
        [&](std::uint32_t CommonFields::*m) {
          if (field.shown == layout::Shown::kind && kind != nullptr) {
            line(2, key, std::string(kind->name));
          } else {
            line(2, key,
                 field.shown == layout::Shown::decimal ? std::to_string(f.*m) : hex32(f.*m));
          }
        },
        [&](std::int32_t CommonFields::*m) { line(2, key, std::to_string(f.*m)); },
        [&](std::string CommonFields::*m) { text_line(2, key, f.*m); },
        [&](std::array<std::uint8_t, 16> CommonFields::*m) { run(f.*m); },
        [&](std::array<std::uint8_t, 20> CommonFields::*m) { run(f.*m); },
        [&](std::vector<ControlId> CommonFields::*m) {
          std::string ids;
          for (ControlId c : f.*m) ids += (ids.empty() ? "" : " ") + (c == 0 ? "0" : hex32(c));
          line(2, key, ids.empty() ? "none" : ids);
        },
        [&](std::vector<EventBinding> CommonFields::*m) {
          std::string events;
          for (const auto& e : f.*m) {
            events +=
                (events.empty() ? "" : " ") + std::to_string(e.event) + ":" + hex32(e.handler);
          }
          line(2, key, events.empty() ? "none" : events);
        },
        [&](Bytes CommonFields::*m) { line(2, key, blob(f.*m, {})); },
    };
    std::visit(print, field.member);
  }

  // A record's lines.
  void record(const Record& r) {
    const CommonFields& f = r.common;
    out_ << "\nrecord " << hex32(r.id) << "\n";
    const FormatKind* kind = f.library() == 1 ? find_kind(kinds_, f.kind_code()) : nullptr;
    for (const layout::CommonField& field : layout::common_fields) {
      if (field.presence == layout::Presence::when_set && layout::is_empty(f, field)) continue;
      common_line(f, field, kind);
    }
    if (r.property_block.empty()) return;

    // The property block in fields when its kind gives back exactly the stored bytes, else whole.
    if (kind != nullptr) {
      auto properties = read_properties(*kind, r.property_block);
      if (properties && write_properties(*properties) == r.property_block) {
        out_ << "  properties\n";
        for (const SourceEntry& entry : properties_to_source(*properties)) {
          const std::string& key = entry.key;
          const SourceValue& v = entry.value;
          if (v.form == SourceValue::Form::text) {
            text_line(4, key, v.text);
          } else if (v.form == SourceValue::Form::bytes && !v.file_hint.empty()) {
            line(4, key, blob(v.bytes, file_stem(r, v.file_hint, v.named_by_record)));
          } else {
            line(4, key, written(v));
          }
        }
        return;
      }
    }
    line(2, "properties", "hex:" + hex_bytes(r.property_block));
  }

  FormatKinds kinds_;
  fs::path files_dir_;
  fs::path files_relative_;  // the files' folder as the source names it
  std::ostringstream out_;
  std::set<std::string> used_;
  std::vector<PrintedSource::File> files_;
};

}  // namespace

Result<PrintedSource> print(const WindowDescription& description, FormatKinds kinds,
                            const fs::path& source_dir, const fs::path& files_dir) {
  fs::path relative;
  if (!files_dir.empty()) {
    // The source names its files by paths inside its own folder tree, and only such paths build.
    std::error_code ec;
    const fs::path from = fs::absolute(source_dir.empty() ? fs::path(".") : source_dir, ec);
    const fs::path to = ec ? fs::path() : fs::absolute(files_dir, ec);
    if (ec) return ReadError{{}, files_dir.string() + ": " + ec.message()};
    relative = to.lexically_normal().lexically_relative(from.lexically_normal());
    if (relative.empty() || relative.has_root_path() || *relative.begin() == "..") {
      return ReadError{{},
                       files_dir.string() +
                           ": the files' folder must lie inside the folder of "
                           "the source"};
    }
  }
  return Printer(kinds, files_dir, relative).print(description);
}

}  // namespace wufu::source
