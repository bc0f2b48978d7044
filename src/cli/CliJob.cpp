// The command line's one reader.
#include "cli/CliJob.h"

#include "io/ColumnTable.h"
#include "io/DataFileLoad.h"
#include "io/PictureTypes.h"
#include "platform/PathText.h"
#include "platform/RegularFile.h"

namespace tarvex {

// Builds the help text, taking the graph data and picture extension lists from the functions that
// name them, so the text follows those lists.
std::string CommandLineUsage() {
  return std::string() +
         "Usage: tarvex [FILE]\n"
         "       tarvex --render OUT [--settings S.txt] [--size WxH] [--view N] [--fit] DATA\n"
         "       tarvex --info [--full] [--settings S.txt] [--columns MAP] FILE\n"
         "       tarvex --save-data OUT.csv [--settings S.txt] [--columns MAP] DATA\n"
         "       tarvex --save-settings OUT.txt [--settings S.txt] [DATA]\n"
         "       tarvex --headless BATCH.txt\n"
         "       tarvex --help | --version\n"
         "\n"
         "Opens FILE (graph data " +
         GraphDataExtensionList() +
         ", a picture, a setting file or a\n"
         "batch command file) in the main window.\n"
         "\n"
         "  --render OUT           draw DATA off-screen and write the picture OUT\n"
         "                         (" +
         PictureExtensionList() +
         ");\n"
         "                         --size WxH (default 775x560), --view N (0-6),\n"
         "                         --fit (fit the graph to the picture first, as the window's F)\n"
         "  --info FILE            load FILE and print a JSON description of the loaded data\n"
         "  --full                 with --info: include points, elements, values and point numbers\n"
         "  --save-data OUT        load DATA and write it as a graph data file with its settings\n"
         "  --save-settings OUT    write the settings (defaults, DATA's settings block, S) to OUT\n"
         "  --settings S           apply the setting file S after the data is loaded\n"
         "  --columns MAP          read a table with a row of column names (.csv, .tsv, .txt, .dat\n"
         "                         that is no graph data file) as points: x=NAME,y=NAME,z=NAME\n"
         "                         [,v=NAME...] (names or 1-based numbers; v up to four times),\n"
         "                         optionally sep=tab|comma|semicolon|space, header=yes|no,\n"
         "                         layout=points|surface, decimal=point|comma, comment=C;\n"
         "                         or layout=matrix alone: the lines are a matrix of z values\n"
         "  --headless BATCH       run a batch command file off-screen (also BATCH alone without a\n"
         "                         display): load what it names, write its output picture\n"
         "  --help                 show this help\n"
         "  --version              show the version\n";
}

namespace {

// A lone "-" is not an option, so it is kept as a file name; "-h" and "--x" both count.
bool IsOption(const std::string& a) { return a.size() > 1 && a[0] == '-'; }

// Whether option appears before a "--".
bool HasOption(const std::vector<std::string>& args, const char* option) {
  // The scan stops at "--", because every word after it is a file name: for "-- --render" this
  // returns false.
  for (const std::string& a : args) {
    if (a == "--") return false;
    if (a == option) return true;
  }
  return false;
}

// A whole decimal number of 1 .. kMaxPictureSide, digits only.
bool ParseSide(const std::string& text, int& out) {
  // At most six digits keeps v inside int while it is built; "0", "+5" and "12a" fail, and so does
  // any value above kMaxPictureSide.
  if (text.empty() || text.size() > 6) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > kMaxPictureSide) return false;
  out = v;
  return true;
}

bool ParseSize(const std::string& text, int& w, int& h) {
  // Splits at the first x or X: "800x600" gives 800 and 600, while "800x600x2" fails because
  // "600x2" holds a non-digit. On failure w may already hold the first side.
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return ParseSide(text.substr(0, x), w) && ParseSide(text.substr(x + 1), h);
}

// Each parser returns this job at once, so the first error found is the one reported.
CliJob Usage(std::string why) {
  CliJob job;
  job.kind = CliJob::kUsageError;
  job.error = std::move(why);
  return job;
}

// --headless BATCH: nothing but the one file.
CliJob ParseBatch(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  bool onlyFiles = false;
  // "--headless" is skipped wherever it stands before "--"; after "--" every word, even
  // "--headless", is taken as a file.
  for (const std::string& a : args) {
    if (!onlyFiles && a == "--") {
      onlyFiles = true;
    } else if (!onlyFiles && a == "--headless") {
    } else if (!onlyFiles && IsOption(a)) {
      return Usage("unknown option " + a + " with --headless");
    } else {
      files.push_back(a);
    }
  }
  // Exactly one non-empty name: "--headless a.txt b.txt" and "--headless" alone both end here.
  if (files.size() != 1 || files[0].empty()) return Usage("--headless needs one batch command file");
  CliJob job;
  job.kind = CliJob::kBatch;
  job.file = files[0];
  return job;
}

// --render OUT [--settings S] [--size WxH] [--view N] [--fit] [--columns MAP] DATA
CliJob ParseRender(const std::vector<std::string>& args) {
  CliJob job;
  job.kind = CliJob::kRender;
  std::vector<std::string> files;
  bool sawRender = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue = a == "--render" || a == "--settings" || a == "--size" || a == "--view" || a == "--columns";
    // The word after a value option is always taken as its value, so "--render --fit x.dat" writes
    // the picture "--fit" and treats x.dat as the data.
    if (takesValue && i + 1 >= args.size()) return Usage(a + " needs a value");
    if (a == "--render") {
      sawRender = true;
      job.output = args[++i];
    } else if (a == "--settings") {
      job.settings = args[++i];
    } else if (a == "--size") {
      // A failed size returns before the job is used, so a half-written width never reaches the
      // render.
      if (!ParseSize(args[++i], job.width, job.height))
        return Usage("--size wants WIDTHxHEIGHT, each 1.." + std::to_string(kMaxPictureSide));
    } else if (a == "--view") {
      const std::string& v = args[++i];
      // Only the single digits 0 to 6 are accepted: "7" and "06" both fail.
      if (v.size() != 1 || v[0] < '0' || v[0] > '6') return Usage("--view wants a view number 0..6");
      job.view = v[0] - '0';
    } else if (a == "--fit") {
      job.fit = true;
    } else if (a == "--columns") {
      std::string reason;
      if (!ParseColumnMapping(args[++i], job.columns, reason)) return Usage("--columns: " + reason);
    } else if (a == "--") {
      files.insert(files.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (IsOption(a)) {
      return Usage("unknown option " + a + " with --render");
    } else {
      files.push_back(a);
    }
  }
  if (!sawRender || job.output.empty()) return Usage("--render needs an output picture");
  // The output format is decided by the name's extension alone.
  if (PictureFormatOf(job.output) == PictureFormat::None)
    return Usage("the output picture must end in " + PictureExtensionList());
  // Files before "--" and after it are counted together, so one of each is still two.
  if (files.size() != 1) return Usage(files.empty() ? "--render needs a data file" : "one data file at a time");
  job.file = files[0];
  return job;
}

// Everything else: --help, --version, --info, --save-data, --save-settings, or the window.
CliJob ParseOther(const std::vector<std::string>& args) {
  CliJob job;
  bool modeSet = false;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // --help and --version end the parse where they appear, so later words are never checked,
    // while an error in an earlier word has already been returned.
    if (a == "--help" || a == "-h") {
      job.kind = CliJob::kHelp;
      return job;
    }
    if (a == "--version") {
      job.kind = CliJob::kVersion;
      return job;
    }
    const bool takesValue = a == "--save-data" || a == "--save-settings" || a == "--settings" || a == "--columns";
    // An empty next word also fails here, so "--settings ''" cannot pass as a setting file; --info
    // takes no value and is not in this list.
    if (takesValue && (i + 1 >= args.size() || args[i + 1].empty())) return Usage(a + " needs a file name");
    if (a == "--info" || a == "--save-data" || a == "--save-settings") {
      const CliJob::Kind k = a == "--info"        ? CliJob::kInfo
                             : a == "--save-data" ? CliJob::kSaveData
                                                  : CliJob::kSaveSettings;
      // Repeating the same mode is allowed; two different modes fail, whatever order they come in.
      if (modeSet && job.kind != k) return Usage("--info, --save-data and --save-settings go one at a time");
      job.kind = k;
      modeSet = true;
      // For --info takesValue is false, so no word is consumed as an output.
      if (takesValue) job.output = args[++i];
    } else if (a == "--settings") {
      job.settings = args[++i];
    } else if (a == "--columns") {
      std::string error;
      if (!ParseColumnMapping(args[++i], job.columns, error)) return Usage("--columns: " + error);
    } else if (a == "--full") {
      job.full = true;
    } else if (a == "--") {
      files.insert(files.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (IsOption(a)) {
      return Usage("unknown option " + a);
    } else {
      files.push_back(a);
    }
  }
  // These checks run after the whole scan, so an option's place on the line does not matter, only
  // whether it was given.
  if (files.size() > 1) return Usage("one file at a time");
  if (!files.empty()) job.file = files[0];
  if (job.full && job.kind != CliJob::kInfo) return Usage("--full goes with --info");
  // --render is named in the message, but a line with --render never reaches this parser.
  if (!job.columns.Empty() && job.kind != CliJob::kInfo && job.kind != CliJob::kSaveData)
    return Usage("--columns goes with --info, --save-data or --render");
  // --settings needs one of the three modes; with no mode the line would open the window, which
  // does not use it.
  if (!job.settings.empty() && !modeSet) return Usage("--settings goes with --info, --save-data or --save-settings");
  if (job.kind == CliJob::kInfo && job.file.empty()) return Usage("--info needs a file");
  if (job.kind == CliJob::kSaveData && job.file.empty()) return Usage("--save-data needs a data file");
  return job;
}

}  // namespace

CliJob ParseCommandLine(const std::vector<std::string>& args, bool hasDisplay) {
  // --headless is checked first, so with both it wins over --render; both count only before "--".
  if (HasOption(args, "--headless")) return ParseBatch(args);
  if (HasOption(args, "--render")) return ParseRender(args);
  // Without a display a lone file cannot open a window: it is drawn (or run, for a batch
  // command file) off-screen instead.
  if (!hasDisplay && args.size() == 1 && !args[0].empty() && !IsOption(args[0])) {
    CliJob job;
    job.kind = CliJob::kHeadlessFile;
    job.file = args[0];
    return job;
  }
  return ParseOther(args);
}

std::string ColumnsHint(const std::string& path, const ColumnMapping& given) {
  // No hint when columns were already named or the file cannot be such a table; only the first 64
  // KiB are read to guess.
  if (!given.Empty() || !MayBeColumnTable(path)) return std::string();
  const TablePreview p = PreviewTable(ReadFileHead(path, 64 * 1024), 0, -1, 20);
  std::string hint = "hint: " + FileNameOf(path) + " looks like an ordinary table; name its columns with --columns";
  const ColumnMapping m = GuessColumns(p);
  // When the guess lacks any of x, y or z, the hint shows the MAP syntax in place of an example.
  if (m.x.empty() || m.y.empty() || m.z.empty()) return hint + " x=COLUMN,y=COLUMN,z=COLUMN (see tarvex --help)";
  // The first guess, by name when the table has names.
  auto column = [&](const std::string& number) {
    // The guess holds columns as 1-based number text: for "2" this is index 1, and "Depth" is
    // shown in its place if the table names that column so.
    const size_t c = static_cast<size_t>(std::stoul(number)) - 1;
    const std::string& name = c < p.names.size() ? p.names[c] : std::string();
    // A name holding a comma, an equals sign, a space, a tab or a quote would break the MAP
    // syntax, so the number is shown in its place.
    const bool plain = !name.empty() && name.find_first_of(",= \t\"") == std::string::npos;
    return plain ? name : number;
  };
  hint += " such as x=" + column(m.x) + ",y=" + column(m.y) + ",z=" + column(m.z);
  for (const std::string& v : m.v) hint += ",v=" + column(v);
  return hint;
}

}  // namespace tarvex
