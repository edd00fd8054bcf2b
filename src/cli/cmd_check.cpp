#include "cli/command.h"
#include "params/comm_params_file.h"
#include "params/param_checks.h"
#include "texts/text_table.h"
#include "topics/topic_checks.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFileInfo>

namespace {

int runCheck(const QStringList& args);

const CommandRegistration registration{{
    QStringLiteral("check"),
    QStringLiteral("check DIR"),
    QStringLiteral("Runs the parameter checks on ParGen.xml and the topic checks on\n"
                   "MQTT_Set_Topic.xml of the configuration in DIR, as the editors do before\n"
                   "saving; prints the first failure's message, or OK."),
    runCheck,
}};

const CliCommand& self() {
    for (const CliCommand& c : registeredCommands())
        if (c.name == QLatin1String("check")) return c;
    Q_UNREACHABLE();
}

// The topic editor holds this many rules of each list; it neither checks nor keeps more.
TopicTable asTheEditorShowsIt(TopicTable table) {
    if (table.publish.size() > TopicEditorRows) table.publish.resize(TopicEditorRows);
    if (table.subscribe.size() > TopicEditorRows) table.subscribe.resize(TopicEditorRows);
    return table;
}

int runCheck(const QStringList& args) {
    if (args.size() != 1)
        return usageError(self(), args.isEmpty()
                                      ? QStringLiteral("the configuration directory is missing")
                                      : QStringLiteral("only one directory is checked"));
    const QString dir = args.first();
    if (!QFileInfo(dir).isDir()) {
        printErr(QStringLiteral("qs40283-cli: %1: no such configuration directory")
                     .arg(QDir::toNativeSeparators(dir)));
        return ExitFailure;
    }
    const ProjectFiles files = ProjectFiles::of(dir);
    TextTable texts;
    texts.loadDefaults();

    if (const auto failure = paramCheckFailure(LoadCommParams(files.parGen), texts)) {
        printErr(*failure);
        return ExitFailure;
    }
    const TopicByteCounts bytes = ReadTopicByteCounts(files.parGen);
    const TopicTable topics = asTheEditorShowsIt(LoadTopicTable(files.mqttSetTopic));
    if (const auto failure = topicCheckFailure(topics, bytes, texts)) {
        printErr(*failure);
        return ExitFailure;
    }
    printOut(QStringLiteral("OK"));
    return ExitOk;
}

} // namespace
