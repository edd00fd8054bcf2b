#pragma once

#include "operations/rule_verdict_policy.h"
#include "topics/byte_map.h"
#include "topics/topic_checks.h"
#include "topics/topic_file.h"

#include <QString>

#include <functional>
#include <optional>

class ConfigurationLock;
class TextTable;

// The one save of the rules of step 3, for the topic editor and the rules commands: the rules
// as a change makes them from those in MQTT_Set_Topic.xml, checked as the editor checks them
// (the topic checks against the byte counts of ParGen.xml), then written; rules that fail are
// not written. Read, checked and written under the configuration's lock, so that no other
// writer's change is lost in between.

// Whether rules the change left as they were are written again.
enum class RuleSaveWhen { Changed, Always };

struct RuleSaveRequest {
    RuleSaveWhen when = RuleSaveWhen::Always;
    RuleVerdictPolicy policy = RuleVerdictPolicy::Refuse;
};

struct RuleSaveOutcome {
    std::optional<TopicFailure> failure; // the first failed check (nothing written if refused)
    TopicFile before;                    // the rules as the file held them
    TopicTable after;                    // as the change made them
    bool written = false;
    // Subscribe rules of after writing the same output bits (rows as the saved file numbers
    // them): a warning that stops nothing.
    QList<RuleOverlap> ruleOverlaps;
};

// Makes the new rules from the file's, with their row numbers in the file and the
// configuration's byte counts at hand; may throw AppError (a CSV line that is refused), and
// then nothing is written.
using RuleChange = std::function<void(TopicTable& rules, const TopicRowNumbers& fileRows,
                                      const TopicByteCounts& bytes)>;

// Takes the lock itself.
RuleSaveOutcome saveRules(const QString& configurationDir, const RuleChange& change,
                          RuleSaveRequest request, const TextTable& texts);
// For a caller that holds the lock already (the editor, around its look at whether the file
// changed since it was loaded).
RuleSaveOutcome saveRules(const ConfigurationLock& held, const QString& configurationDir,
                          const RuleChange& change, RuleSaveRequest request,
                          const TextTable& texts);
// The editor's save: its rules in place of the file's, which are not read (a file that another
// program damaged is replaced too); checked and written as above.
RuleSaveOutcome replaceRules(const ConfigurationLock& held, const QString& configurationDir,
                             const TopicTable& rules, const TextTable& texts);
