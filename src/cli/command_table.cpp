// Every command of the tool, declared once: its name, usage line, summary for --help, options
// and run function.
#include "cli/command.h"
#include "cli/commands.h"

// The commands whose code only qs40283-cli-extra has (src/cli/CMakeLists.txt): qs40283-cli
// describes them and hands them to that program.
#ifdef QS_CLI_EXTRA
#define EXTRA_RUN(run) run
#else
// Without QS_CLI_EXTRA these entries keep their name, usage, summary and options, so the manual
// page and completion still list them, but their run function is nullptr in this build.
#define EXTRA_RUN(run) nullptr
#endif

// A function-local static, built on the first call and returned by const reference, so every
// caller sees one list. Each entry is aggregate-initialised: name, usage line, summary, options,
// run function, then optional flags; members an entry leaves out take their defaults. Summaries
// break lines with \n for --help, and manualCommands joins them for the manual page. Each usage
// line is also parsed by CommandUsage::of, so its words decide completion: an upper-case word is a
// value, DIR, SRC and DST are folders, FILE.ext is a file of that extension, a|b is a choice, and
// "..." repeats.
const QList<CliCommand>& commandTable() {
    // Each option is its full name with "--", because the parser compares the whole text before
    // '='. A name alone is a switch, and giving it "=value" is refused. A second string makes it
    // valued, and that string is the whole message when the value is missing, empty or outside the
    // range number() is given, e.g. "--jobs takes a whole number, 1 to 256".
    static const QList<CliCommand> table{
        {QStringLiteral("broker-test"),
         QStringLiteral("broker-test DIR [--timeout SECONDS] [--publish] [--exact-client-id]"),
         QStringLiteral(
             "Connects to the MQTT broker of the configuration in DIR as the converter does:\n"
             "name, TCP, TLS, CONNECT, SUBSCRIBE to every subscribe rule, DISCONNECT; one line\n"
             "per step. --timeout bounds each step (default 10 s). --publish also sends the\n"
             "connection message (it reaches real systems). --exact-client-id connects with the\n"
             "configured client identifier instead of the identifier with \"-test\", which\n"
             "throws a converter connected with it off the broker and uses its stored session.\n"
             "Exit status 0 when every step passed (warnings allowed), 1 when a step failed."),
         {{"--timeout", "--timeout takes whole seconds, 1 to 3600"},
          {"--publish"},
          {"--exact-client-id"}},
         EXTRA_RUN(runBrokerCheck),
         false,
         true},
        {QStringLiteral("check"),
         QStringLiteral("check DIR"),
         QStringLiteral("Runs the parameter checks on ParGen.xml and the topic checks on\n"
                        "MQTT_Set_Topic.xml of the configuration in DIR, as the editors do before\n"
                        "saving, then builds the images in memory; prints the first failure's\n"
                        "message, or OK (compile then succeeds)."),
         {},
         runCheck},
        {QStringLiteral("compile"),
         QStringLiteral("compile DIR [--force] | compile --stdin [--force]"),
         QStringLiteral("Compiles the configuration in DIR into DIR/bin/bank1.bin and "
                        "DIR/bin/bank2.bin.\nFirst runs the parameter and topic checks as the "
                        "configurator's update step does:\na failure is printed and nothing is "
                        "written, unless --force compiles anyway.\nOn any error no file is "
                        "written.\nWith --stdin, each folder named on a line of standard input, "
                        "in one process;\none line each on standard output: the folder, a tab "
                        "and \"compiled\", or \"failed\",\na tab and the reason on one line."),
         {{"--force"}, {"--stdin"}},
         runCompile},
        {QStringLiteral("diff"),
         QStringLiteral("diff DIR1 DIR2 | diff DIR IMAGES"),
         QStringLiteral("Compares two configurations: the parameters that differ (name, both "
                        "values)\n"
                        "and the rules added, removed and changed (table, row, field, both "
                        "values).\n"
                        "Passwords, key passwords and PINs show only \"(differs)\".\n"
                        "With IMAGES, a folder holding bank1.bin and bank2.bin (from an archive, "
                        "a\ncolleague, a device): DIR is compiled in memory and both are read back "
                        "and\ncompared in the same words, for the values the images keep.\n"
                        "Exit status: 0 equal, 1 different, 2 trouble."),
         {},
         runDiff},
        {QStringLiteral("duplicate"),
         QStringLiteral("duplicate SRC DST"),
         QStringLiteral("Copies the configuration in SRC to the new directory DST (certificates\n"
                        "included, compiled images left out). DST's last name obeys the rules of\n"
                        "New Configuration and must not exist yet."),
         {},
         runDuplicate},
        {QStringLiteral("export"),
         QStringLiteral("export DIR FILE.zip [--without-secrets]"),
         QStringLiteral(
             "Writes the configuration in DIR to one archive: ParGen.xml,\n"
             "MQTT_Set_Topic.xml, Certificates/ and a manifest with the program version\n"
             "and SHA-256 checksums. Images are left out. An existing FILE is replaced;\n"
             "the archive is readable by its owner only. It holds the passwords and\n"
             "private keys unless --without-secrets: then the passwords are written\n"
             "empty, every file of Certificates/ that holds a private key (in any form)\n"
             "is left out, and the manifest and standard error name each."),
         {{"--without-secrets"}},
         EXTRA_RUN(runExport),
         false,
         true},
        {QStringLiteral("get"),
         QStringLiteral("get DIR [NAME...]"),
         QStringLiteral(
             "Prints NAME=VALUE for every communication parameter of the configuration\n"
             "in DIR, or for the named ones, in file order, as the next save would write them.\n"
             "One line each: a backslash is printed as \\\\, a line break as \\n, a tab as \\t "
             "and\n"
             "any other control character as \\xHH."),
         {},
         runGet},
        {QStringLiteral("gsd"),
         QStringLiteral("gsd DIR FILE [--force]"),
         QStringLiteral(
             "Writes the PROFIBUS GSD file of the configuration in DIR to FILE (\".gsd\" is\n"
             "added unless FILE ends with it). An existing file is replaced only with --force."),
         {{"--force"}},
         runGsd},
        {QStringLiteral("import"),
         QStringLiteral("import FILE.zip DIR"),
         QStringLiteral(
             "Makes the new configuration DIR from an archive written by export. Every\n"
             "entry and checksum is checked before anything is written; a refused archive\n"
             "creates nothing. DIR's last name obeys the rules of New Configuration.\n"
             "The new configuration is readable by its owner only. For an archive exported\n"
             "--without-secrets, standard error names the secrets to enter again."),
         {},
         EXTRA_RUN(runImport)},
        {QStringLiteral("inspect"),
         QStringLiteral("inspect DIR/bin [--json] | inspect BANK1 BANK2 [--json]"),
         QStringLiteral(
             "Reads the device images bank1.bin and bank2.bin back (of a folder of images, of a\n"
             "configuration's bin folder, or the two files named) and prints what they hold: the\n"
             "parameters they keep as NAME=VALUE, in the words of get (passwords and the private\n"
             "key only as \"(hidden)\"), then each rule table in\n"
             "the columns of rules export that the images keep (topic, templates, bytes, data\n"
             "type, swaps, publish options). --json prints one JSON object for scripts.\n"
             "Damaged or truncated images are refused with the offset and the reason\n"
             "(exit status 1)."),
         {{"--json"}},
         runInspect},
        {QStringLiteral("map"),
         QStringLiteral("map DIR [--json]"),
         QStringLiteral(
             "Shows which input bytes each publish rule reads and which output bytes each\n"
             "subscribe rule writes (rule number and mnemonic per byte), then the findings:\n"
             "overlapping subscribe rules, rules outside the byte counts, unused bytes.\n"
             "Exit status 1 when subscribe rules overlap."),
         {{"--json"}},
         runMap},
        {QStringLiteral("monitor"),
         QStringLiteral("monitor DIR [--duration SECONDS] [--timeout SECONDS] [--subscribe-rules] "
                        "[--csv FILE] [--json] [--reconnect]"),
         QStringLiteral(
             "Connects to the MQTT broker of the configuration in DIR as broker-test does "
             "(client\n"
             "identifier with \"-monitor\"), subscribes to every publish rule's topic and the "
             "topics\n"
             "beside it (--subscribe-rules: the subscribe rules' too) and prints one line per\n"
             "message: time, publish or subscribe, row, mnemonic, topic, then the value decoded "
             "by\n"
             "the rule's template and data type or \"no match: \" and the reason (fields "
             "separated\n"
             "by tabs; \"-\" where no rule takes the topic). --json prints one JSON object per "
             "line.\n"
             "Ends after --duration seconds (else at Ctrl+C) with exit status 0. --csv writes "
             "every\n"
             "message to FILE as it comes (none is kept in memory for it); FILE is checked "
             "before\n"
             "connecting, and the first write that fails (a full disk) ends the run with exit\n"
             "status 1 and the reason, FILE then holding the messages before it. --timeout "
             "bounds\n"
             "each connection step (default 10 s). Exit status 1 when the connection fails or "
             "is\n"
             "lost; with --reconnect it tries again instead (after 1 s, doubled up to 30 s), "
             "each\n"
             "loss and return named on standard error."),
         {{"--duration", "--duration takes whole seconds"},
          {"--timeout", "--timeout takes whole seconds, 1 to 3600"},
          {"--subscribe-rules"},
          {"--csv", "--csv takes a file name"},
          {"--json"},
          {"--reconnect"}},
         EXTRA_RUN(runMonitor),
         false,
         true},
        {QStringLiteral("new"),
         QStringLiteral("new DIR"),
         QStringLiteral(
             "Makes the new, empty configuration DIR as New Configuration does (the same\n"
             "name rules, the same folders). DIR must not exist yet. Prints the new\n"
             "directory; set its parameters next."),
         {},
         runNew},
        {QStringLiteral("rename"),
         QStringLiteral("rename DIR NEWNAME"),
         QStringLiteral("Renames the configuration in DIR to NEWNAME beside it; the name obeys "
                        "the\n"
                        "rules of New Configuration. Prints the new directory."),
         {},
         runRename},
        {QStringLiteral("report"),
         QStringLiteral("report DIR FILE.pdf [--force] [--language FILE] [--customer TEXT] "
                        "[--site TEXT] [--serial TEXT] [--firmware TEXT] | report --series "
                        "SITES.csv FILE.pdf [--into DIR] [--force] [--language FILE]"),
         QStringLiteral(
             "Writes the hand-over report of the configuration in DIR as one PDF: a cover with\n"
             "the device's identity, the parameters of the panels in use (secrets masked), both\n"
             "rule tables, the byte map, the certificates with subject and expiry, the PROFIBUS\n"
             "GSD modules, the SHA-256 of bank1.bin and bank2.bin when they are current and a\n"
             "sign-off block. An existing FILE.pdf is replaced only with --force. With\n"
             "--language the report speaks the language of that language file (for example\n"
             "LANGUAGE/Deutsch.lng). The customer, site, device serial number and firmware\n"
             "version are those remembered for the configuration (by the report dialog or an\n"
             "earlier report); each option given replaces one and is remembered in its place.\n"
             "With --series, the report of a\n"
             "series: the same cover and sign-off around one table of the converters of\n"
             "SITES.csv (their configurations in --into DIR, default PROJECTS) with addresses,\n"
             "PROFIBUS address, client identifier, image checksums and the last update from\n"
             "SITES.results.csv beside SITES.csv."),
         {{"--force"},
          {"--language", "--language needs a file"},
          {"--customer", "--customer needs a text"},
          {"--site", "--site needs a text"},
          {"--serial", "--serial needs a text"},
          {"--firmware", "--firmware needs a text"},
          {"--series", "--series needs the spreadsheet"},
          {"--into", "--into needs a folder"}},
         EXTRA_RUN(runReport),
         true},
        {QStringLiteral("rules"),
         QStringLiteral("rules export|import DIR publish|subscribe FILE [--append] | "
                        "rules place DIR publish|subscribe [--rows A-B]"),
         QStringLiteral(
             "Writes the publish or subscribe rules of the configuration in DIR to a CSV\n"
             "file (UTF-8, comma separated, a header row of attribute names), or replaces\n"
             "them by the rules of such a file (comma or semicolon separated; --append adds\n"
             "them after the rules there are). An import is saved only when every rule\n"
             "passes the topic checks; otherwise the message names the CSV line and column.\n"
             "place moves each rule of the list (of rows A to B with --rows), in row order, to\n"
             "the first free bytes of its size in its area (input bytes for publish, output\n"
             "bytes for subscribe), saves, and prints each rule's new Position; a rule that\n"
             "does not fit is named on standard error and the exit status is 1."),
         {{"--append"}, {"--rows", "--rows needs A-B"}},
         runRules},
        {QStringLiteral("send"),
         QStringLiteral("send DIR ROW VALUE [--yes] [--raw]"),
         QStringLiteral(
             "Sends a test value to subscribe rule ROW (its row number in the subscribe table) "
             "of\n"
             "the configuration in DIR: the rule's template with $VALUE$ replaced by VALUE, on "
             "the\n"
             "rule's topic with its QoS and retained flag (a template with bit fields is "
             "refused).\n"
             "It moves real plant outputs: without --yes it only prints the topic and the exact\n"
             "payload and sends nothing. With --yes it connects as broker-test does (client\n"
             "identifier with \"-send\") and ends once the broker has accepted the message\n"
             "(QoS 1 and 2) or it was written (QoS 0). Exit status 1 when it is refused or "
             "fails.\n"
             "A VALUE with control characters (escape, line feed, ...) is refused unless --raw."),
         {{"--yes"}, {"--raw"}},
         EXTRA_RUN(runSend),
         false,
         true},
        {QStringLiteral("series"),
         QStringLiteral(
             "series TEMPLATE SITES.csv [--into DIR] [--dry-run [--diff]] [--compile] [--jobs N] "
             "[--update --option 0|1|2] [--keep-going] [--resume FILE]"),
         QStringLiteral(
             "Makes or updates one configuration per row of SITES.csv (comma or semicolon\n"
             "separated, a header row) from the configuration TEMPLATE, in DIR (default: beside\n"
             "the template). Column Name is the configuration's name; a column named like a\n"
             "parameter gives its value (checked as set checks it); every column is a\n"
             "placeholder {Column} in the template's values, topics, templates and mnemonics.\n"
             "Prints one line per row (created, updated, unchanged or failed: reason) and a\n"
             "summary; a second run with the same inputs writes nothing. --dry-run writes\n"
             "nothing and prints what each row would do, one line a row; --diff adds what it\n"
             "would change, in the words of diff. --compile compiles every\n"
             "configuration that succeeded, on --jobs processes (default: the cores). --update\n"
             "then updates the converters in row order, each at the row's UpdateAddress,\n"
             "stopping at the first failure unless --keep-going, and writes SITES.results.csv\n"
             "beside SITES.csv (every row; those not updated marked \"not attempted\"), checked\n"
             "writable before the first update; --resume FILE skips the converters FILE says\n"
             "were updated.\n"
             "Exit status 0 when every row succeeded, 1 otherwise."),
         {{"--into", "--into needs a folder"},
          {"--dry-run"},
          {"--diff"},
          {"--compile"},
          {"--jobs", "--jobs takes a whole number, 1 to 256"},
          {"--update"},
          {"--option", "--option needs a value"},
          {"--keep-going"},
          {"--resume", "--resume needs a results file"}},
         runSeries},
        {QStringLiteral("set"),
         QStringLiteral("set DIR NAME=VALUE... [--force]"),
         QStringLiteral(
             "Changes communication parameters of the configuration in DIR and saves "
             "ParGen.xml\n"
             "when the parameter checks pass; otherwise prints the check's message and\n"
             "leaves the file as it was. New byte counts that a rule no longer fits are\n"
             "refused, naming the first such rule, unless --force saves them anyway."),
         {{"--force"}},
         runSet},
        {QStringLiteral("texts"),
         QStringLiteral("texts [--language FILE]"),
         QStringLiteral("Prints texts 0 to 5099 as a language file (UTF-8 with a byte-order "
                        "mark), one line\n"
                        "STR<index> = \u00B6<text>\u00B6 each; with --language, after applying "
                        "FILE as the program does.\n"
                        "Loading the output gives the same texts, except texts holding "
                        "\"\u00B6\", \"/#/\" or a\n"
                        "line break: those cannot round-trip."),
         {{"--language", "--language needs a file"}},
         runTexts},
        {QStringLiteral("update"),
         QStringLiteral("update DIR --ip ADDRESS [--option 0|1|2] [--read-back]"),
         QStringLiteral(
             "Updates the device at ADDRESS with the configuration in DIR, as the Update Device "
             "step\n"
             "does: runs the parameter and topic checks (a failure ends it here), compiles\n"
             "DIR/bin/bank1.bin and DIR/bin/bank2.bin, tests with ICMP echo that the\n"
             "device answers, writes Ethernet_Update.xml into the data folder and runs the\n"
             "updater found there, waiting for it up to 150 s. --option: 0 firmware + "
             "configuration\n"
             "(default), 1 firmware, 2 configuration; --read-back lets the updater read the "
             "data\n"
             "back. Exit status 0 when the updater ended with 0, 1 when it ended with another\n"
             "status or abnormally (the line says how it ended), 3 when the device did not "
             "answer."),
         {{"--ip", "--ip needs a value"}, {"--option", "--option needs a value"}, {"--read-back"}},
         runUpdate},
    };
    // Order here does not matter to the manual page or completion: both sort by name through
    // commandsByName.
    return table;
}
