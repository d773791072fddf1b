// describe: builds the stored window description block from its source form, and dumps any
// stored block back to the source form.
//
//   describe build SOURCE -o BLOCK
//   describe dump BLOCK -o SOURCE [--files DIR]   (files default to the folder "pictures" beside
//                                                  SOURCE)
//   describe check SOURCE                          (parses, builds and reads back; writes nothing)
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "format/description.h"
#include "format/kinds.h"
#include "format/source/source_files.h"
#include "format/source/source_form.h"
#include "tools/describe/no_counterpart.h"

namespace fs = std::filesystem;
using namespace wufu;
using wufu::source::OutputFiles;
using wufu::source::read_regular_file;

namespace {

int usage() {
  std::cerr << "usage: describe build SOURCE -o BLOCK\n"
               "       describe dump BLOCK -o SOURCE [--files DIR]\n"
               "       describe check SOURCE\n";
  return 2;
}

// Every failure ends the tool with one line and status 1.
int fail(const std::string& what) {
  std::cerr << "describe: " << what << "\n";
  return 1;
}

Result<Bytes> build(const fs::path& source) {
  auto bytes = read_regular_file(source);
  if (!bytes) return bytes.error();
  auto block = source::build_block(source, as_string(*bytes), format_kinds);
  if (!block) return block;
  // What reads but takes no effect here is said, one line a field; the block is built all the
  // same.
  if (auto back = read_description(*block)) {
    for (const std::string& line : source::fields_without_counterpart(*back)) {
      std::cerr << "describe: warning: " << source.string() << ": " << line << "\n";
    }
  }
  return block;
}

int run(const std::string& command, const fs::path& input, const fs::path& output, fs::path files) {
  OutputFiles out;
  if (command == "build" || command == "check") {
    auto block = build(input);
    if (!block) return fail(block.error().what);
    if (command == "check") {
      std::cout << input.string() << ": " << block->size() << " bytes\n";
      return 0;
    }
    out.add(output, std::move(block).value());
  } else {
    auto bytes = read_regular_file(input);
    if (!bytes) return fail(bytes.error().what);
    auto description = read_description(*bytes);
    if (!description) {
      return fail(input.string() + ": " + located(description.error()));
    }
    const fs::path dir = output.parent_path().empty() ? fs::path(".") : output.parent_path();
    if (files.empty()) files = dir / "pictures";
    auto printed = source::print(*description, format_kinds, dir, files);
    if (!printed) return fail(printed.error().what);
    const std::string& text = printed->text;
    out.add(output, Bytes(text.begin(), text.end()));
    for (auto& f : printed->files) out.add(std::move(f.path), std::move(f.bytes));
  }
  auto written = out.commit();
  if (!written) return fail(written.error().what);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string command = argv[1];
  const fs::path input = argv[2];
  fs::path output;
  fs::path files;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (a == "--files" && i + 1 < argc) {
      files = argv[++i];
    } else {
      return usage();
    }
  }
  if (command != "build" && command != "check" && command != "dump") return usage();
  if (command != "check" && output.empty()) return usage();
  if (command != "dump" && !files.empty()) return usage();
  try {
    return run(command, input, output, files);
  } catch (const std::exception& e) {
    // Nothing below throws by design; should something still do, it is one message all the same.
    return fail(input.string() + ": " + e.what());
  }
}
