// The programs' command line, in-process, as the README describes it: -f
// and --full-screen start the program in full screen, -h and --help print
// its name, what it shows, its controls and options on stdout and exit 0,
// and any other argument is refused on stderr with its name and the usage,
// exit code 2, before any window. The expected results come from that
// description; the command line is the one WinMain gets (arguments split at
// blanks, as on Windows). The same texts laid out for a Windows message box:
// one item a line, no columns, and how to give an option on Windows.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "check.h"
#include "command_line.h"
#include "layer_common.h"
#include "layer_testing.h"
#include "opengl_pixel_format.h"
#include "shell.h"

// Laid out as the entry files lay theirs out: a summary over two lines, a
// control that goes on to a second line.
const ProgramHelp program_help = {"demo_program", "A test summary\nline.",
                                   "  Key        does a test thing\n"
                                   "             and goes on\n"
                                   "  Other key  another thing\n"};
const char window_title[] = "command line test";
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(32, 16, 0);
static void no_render() {}
const SceneHooks scene_hooks = {NULL, NULL, no_render, NULL, NULL, NULL};

static std::string read_all(FILE* file)
{
    std::string text;
    rewind(file);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    fclose(file);
    return text;
}

// Applies `line` with stdout and stderr caught.
static int apply(const char* line, std::string* out, std::string* err)
{
    fflush(stdout);
    fflush(stderr);
    FILE* out_file = tmpfile();
    FILE* err_file = tmpfile();
    int saved_out = dup(1), saved_err = dup(2);
    dup2(fileno(out_file), 1);
    dup2(fileno(err_file), 2);
    int code = apply_command_line(line);
    fflush(stdout);
    fflush(stderr);
    dup2(saved_out, 1);
    dup2(saved_err, 2);
    close(saved_out);
    close(saved_err);
    *out = read_all(out_file);
    *err = read_all(err_file);
    return code;
}

static bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

static std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The box layout: each item whole on a line of its own, "Key: what it does",
// no run of spaces that only lines up columns in a fixed font, no usage line
// to type, and the Windows way of giving an option with an example.
static void box_texts()
{
    char help[4096], usage[2048];
    help_text(box_layout, help, sizeof help);
    usage_text(box_layout, "--bogus", usage, sizeof usage);
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> lines; // each a whole line of the text, in this order
    };
    const std::string full_screen_line =
        "-f, --full-screen: switch the display to 800 x 600 at 32 bits per pixel and show the scene in a frameless "
        "window covering it (if the display cannot, a box says \"Display mode failed\" and the program goes on in a "
        "window)";
    const Case cases[] = {
        {"help", help,
         {"A test summary line.", "Controls:", "Key: does a test thing and goes on", "Other key: another thing",
          "Options:", full_screen_line, "demo_program.exe -f"}},
        {"usage", usage, {"Unknown argument \"--bogus\".", "Options:", full_screen_line, "demo_program.exe --help"}},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        std::vector<std::string> lines = lines_of(text);
        size_t at = 0;
        for (const std::string& wanted : c.lines) {
            while (at < lines.size() && lines[at] != wanted)
                ++at;
            CHECK_MSG(at < lines.size(), "box %s text: no line \"%s\" (in order) in:\n%s", c.name, wanted.c_str(),
                      c.text);
        }
        bool has_help_line = false;
        for (const std::string& line : lines)
            has_help_line = has_help_line || line.compare(0, 12, "-h, --help: ") == 0;
        CHECK_MSG(has_help_line, "box %s text: no \"-h, --help: \" line in:\n%s", c.name, c.text);
        CHECK_MSG(!has(text, "  ") && !has(text, "\n ") && !has(text, "Usage:") && !has(text, "[--"),
                  "box %s text: columns or a usage line in:\n%s", c.name, c.text);
        CHECK_MSG(has(text, "shortcut") && has(text, "command prompt"),
                  "box %s text: does not say where options go on Windows:\n%s", c.name, c.text);
    }
    // A buffer too small: cut short, ended, nothing written past it.
    char small[16 + 4];
    memset(small, '#', sizeof small);
    help_text(box_layout, small, 16);
    CHECK_MSG(strlen(small) == 15 && strncmp(small, "A test summary ", 15) == 0 && small[16] == '#',
              "help text in 16 bytes: \"%.16s\"", small);
    memset(small, '#', sizeof small);
    usage_text(box_layout, "--a-long-argument", small, 16);
    CHECK_MSG(strlen(small) == 15 && small[16] == '#', "usage text in 16 bytes: \"%.16s\"", small);
}

static bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Long arguments arrive whole, multi-byte characters and all, and the usage
// that refuses one is whole too, to its last line.
static void long_arguments()
{
    std::string e_acutes;
    for (int i = 0; i < 300; ++i)
        e_acutes += "\xC3\xA9";
    const std::string xs(1000, 'x'), blanks = "a" + std::string(3000, ' ') + "b", ys(100000, 'y');
    struct Long {
        std::string line;
        std::string refused;
    };
    const Long longs[] = {
        {"--" + e_acutes, "--" + e_acutes},
        {"-f " + xs + " -h", xs},
        {"\"" + blanks + "\"", blanks},
        {ys, ys},
    };
    for (const Long& c : longs) {
        full_screen = false;
        std::string out, err;
        int code = apply(c.line.c_str(), &out, &err);
        std::string named = "demo_program: unknown argument \"" + c.refused + "\"\n";
        CHECK_MSG(code == 2 && err.compare(0, named.size(), named) == 0 &&
                      ends_with(err, "\nTry \"demo_program --help\" for the controls.\n") && out.empty(),
                  "an argument of %zu bytes: result %d, stdout \"%s\", stderr of %zu bytes starting \"%.80s\", ending "
                  "\"%s\"",
                  c.refused.size(), code, out.c_str(), err.size(), err.c_str(),
                  err.substr(err.size() > 60 ? err.size() - 60 : 0).c_str());
    }
}

// Arguments to a command line and back: the entry quotes each argument of
// argv and joins them with spaces (win32/linux/linux_main.cpp); the shell
// reads them back. Each row's line is the one Windows' rules give for those
// arguments, written out by hand: quoted only with a blank or a quote in
// it or when empty, a quote escaped, backslashes doubled only before a
// quote or the closing quote. Rows without a line are lines that a user
// could type, read by the same rules.
static void round_trip()
{
    struct Row {
        std::vector<std::string> arguments;
        const char* line;     // the entry's line for `arguments`
        const char* typed;    // or a typed line that gives `arguments`
    };
    const Row rows[] = {
        {{}, "", NULL},
        {{"-f"}, "-f", NULL},
        {{"-f", "--help"}, "-f --help", NULL},
        {{"a b"}, "\"a b\"", NULL},
        {{"a\tb"}, "\"a\tb\"", NULL},
        {{"  "}, "\"  \"", NULL},
        {{""}, "\"\"", NULL},
        {{"", ""}, "\"\" \"\"", NULL},
        {{"-f", "", "-h"}, "-f \"\" -h", NULL},
        {{"say \"hi\""}, "\"say \\\"hi\\\"\"", NULL},
        {{"\""}, "\"\\\"\"", NULL},
        {{"a\"b"}, "\"a\\\"b\"", NULL},
        {{"a\\b"}, "a\\b", NULL},
        {{"\\\\server\\share"}, "\\\\server\\share", NULL},
        {{"\\"}, "\\", NULL},
        {{"a\\", "b"}, "a\\ b", NULL},
        {{"a folder\\"}, "\"a folder\\\\\"", NULL},
        {{"a folder\\\\"}, "\"a folder\\\\\\\\\"", NULL},
        {{"a\\\\ b"}, "\"a\\\\ b\"", NULL},
        {{"a\\\"b"}, "\"a\\\\\\\"b\"", NULL},
        {{"\\\""}, "\"\\\\\\\"\"", NULL},
        {{"x y\\", "z"}, "\"x y\\\\\" z", NULL},
        {{"\xC3\xA9t\xC3\xA9", "caf\xC3\xA9 au lait"}, "\xC3\xA9t\xC3\xA9 \"caf\xC3\xA9 au lait\"", NULL},
        {{"-f", "x y", "", "z\\"}, "-f \"x y\" \"\" z\\", NULL},
        // Typed.
        {{"-f", "x"}, NULL, "  -f\t\t\"x\"  "},
        {{"ab cd"}, NULL, "a\"b c\"d"},
        {{"ab", "c"}, NULL, "\"a\"b c"},
        {{"open"}, NULL, "\"open"},
        {{"\"a"}, NULL, "\\\"a"},
        {{"a\\\\b c"}, NULL, "a\\\\\\\\\"b c\""},
        {{"a\\\\\\b"}, NULL, "a\\\\\\b"},
    };
    for (const Row& row : rows) {
        std::string shown;
        for (const std::string& argument : row.arguments)
            shown += "[" + argument + "]";
        const char* line = row.line != NULL ? row.line : row.typed;
        if (row.line != NULL) {
            size_t size = 1;
            for (const std::string& argument : row.arguments)
                size += 2 * argument.size() + 3;
            std::vector<char> quoted(size, '\0');
            for (size_t i = 0; i < row.arguments.size(); ++i) {
                if (i > 0)
                    strcat(quoted.data(), " ");
                layer_append_quoted(quoted.data(), size, row.arguments[i].c_str());
            }
            CHECK_MSG(strcmp(quoted.data(), row.line) == 0, "%s quoted: <%s>, expected <%s>", shown.c_str(),
                      quoted.data(), row.line);
        }
        std::vector<std::string> read = command_line_arguments(line);
        std::string seen;
        for (const std::string& argument : read)
            seen += "[" + argument + "]";
        CHECK_MSG(read == row.arguments, "<%s> read as %s, expected %s", line, seen.c_str(), shown.c_str());
    }
}

int main()
{
    const int start = -1; // the program goes on to start
    struct Row {
        const char* line;
        int code;
        bool full_screen;    // when it starts
        const char* refused; // the argument the message names, for code 2
    };
    static const Row rows[] = {
        // Starting, windowed or in full screen.
        {"", start, false, NULL},
        {"   ", start, false, NULL},
        {"-f", start, true, NULL},
        {"--full-screen", start, true, NULL},
        {"-f --full-screen", start, true, NULL},
        {"-f -f", start, true, NULL}, // an option given twice counts once
        {"-h --help", 0, false, NULL},
        {"\t-f\t", start, true, NULL},
        {"\"--full-screen\"", start, true, NULL},
        // Help, alone or after another option.
        {"-h", 0, false, NULL},
        {"--help", 0, false, NULL},
        {"-f -h", 0, false, NULL},
        {"--full-screen --help", 0, false, NULL},
        // Anything else, wherever it stands.
        {"--bogus", 2, false, "--bogus"},
        {"-f --bogus", 2, false, "--bogus"},
        {"--bogus -f", 2, false, "--bogus"},
        {"--bogus --help", 2, false, "--bogus"},
        {"x", 2, false, "x"},
        {"-F", 2, false, "-F"},
        {"-H", 2, false, "-H"},
        {"-fh", 2, false, "-fh"},
        {"--full", 2, false, "--full"},
        {"--full-screen=yes", 2, false, "--full-screen=yes"},
        {"--FULL-SCREEN", 2, false, "--FULL-SCREEN"},
        {"-help", 2, false, "-help"},
        {"--help-me", 2, false, "--help-me"},
        {"-", 2, false, "-"},
        {"--", 2, false, "--"},
        {"/?", 2, false, "/?"},
        {"full-screen", 2, false, "full-screen"},
        // Windows' quoting: one argument with blanks is not its words, an
        // empty one is an argument, backslashes count only before a quote.
        {"\"--help x\"", 2, false, "--help x"},
        {"\"-f -h\"", 2, false, "-f -h"},
        {"-f\" \"-h", 2, false, "-f -h"},
        {"\"\"", 2, false, ""},
        {"-f \"\" -h", 2, false, ""},
        {"\"-f\\\"\"", 2, false, "-f\""},
        {"-f\\\\\"\"", 2, false, "-f\\"},
        {"-f\\", 2, false, "-f\\"},
        {"\"--he\"lp", 0, false, NULL},
    };
    for (const Row& row : rows) {
        full_screen = false;
        std::string out, err;
        int code = apply(row.line, &out, &err);
        CHECK_MSG(code == row.code, "\"%s\": result %d, expected %d", row.line, code, row.code);
        if (row.code == start) {
            CHECK_MSG(full_screen == row.full_screen && out.empty() && err.empty(),
                      "\"%s\": full screen %d, stdout \"%s\", stderr \"%s\"", row.line, (int)full_screen,
                      out.c_str(), err.c_str());
        } else if (row.code == 0) {
            bool help = has(out, "demo_program: A test summary\nline.") &&
                        has(out, "  Key        does a test thing\n") && has(out, "-f, --full-screen") &&
                        has(out, "-h, --help") && has(out, "Usage: demo_program");
            CHECK_MSG(help && err.empty(), "\"%s\": stdout \"%s\", stderr \"%s\"", row.line, out.c_str(),
                      err.c_str());
        } else {
            std::string named = "unknown argument \"" + std::string(row.refused) + "\"";
            CHECK_MSG(has(err, "demo_program") && has(err, named) && has(err, "Usage: demo_program") && out.empty(),
                      "\"%s\": stdout \"%s\", stderr \"%s\"", row.line, out.c_str(), err.c_str());
        }
    }
    long_arguments();
    round_trip();
    // Help that cannot be written is not a success, and says why on stderr.
    FILE* full = fopen("/dev/full", "w");
    if (full != NULL) {
        fflush(stdout);
        FILE* err_file = tmpfile();
        int saved_out = dup(1), saved_err = dup(2);
        dup2(fileno(full), 1);
        dup2(fileno(err_file), 2);
        int code = apply_command_line("--help");
        fflush(stderr);
        dup2(saved_out, 1);
        dup2(saved_err, 2);
        close(saved_out);
        close(saved_err);
        clearerr(stdout);
        fclose(full);
        std::string err = read_all(err_file);
        CHECK_MSG(code == 1 && has(err, "demo_program: cannot write the help text: No space left on device"),
                  "--help to /dev/full: result %d, stderr \"%s\"", code, err.c_str());
    }
    box_texts();
    // Nothing here opened the display.
    CHECK(layer_x_display() == NULL);
    return check_finish();
}
