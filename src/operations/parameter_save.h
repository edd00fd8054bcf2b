#pragma once

#include "operations/rule_verdict_policy.h"
#include "params/comm_params.h"
#include "params/param_checks.h"
#include "topics/topic_checks.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ConfigurationLock;
class TextTable;

// The verdict of a save of the communication parameters on the rules of step 3, the same in
// the parameter editor and `set`: the rules were checked against the byte counts of their
// time, so when a save changes PROFINET_NB_IN or PROFINET_NB_OUT, the first rule that fails
// the topic checks under the new counts (named by its row in the file). Nothing when the
// counts stay, when every rule fits, or when the rule file cannot be read (step 3 reports
// that when it opens).
std::optional<TopicFailure> ruleThatNoLongerFits(const CommParams& saved, const CommParams& edited,
                                                 const QString& topicFile, const TextTable& texts);

// The parameters checked, the verdict on the rules, then the save, under the lock.
struct ParameterSaveOutcome {
    std::optional<ParamFailure> paramFailure; // the first failed parameter check: nothing saved
    QStringList toFill;                       // with it, every value still to be given
    std::optional<TopicFailure> brokenRule;   // the verdict; saved only with SaveAnyway
    bool saved = false;
};

// The job of `set`: reads ParGen.xml of the configuration under its lock, applies `change`,
// and saves only when the parameter checks pass and the rules still fit (or `policy` says to
// save anyway). Throws AppError for a file that cannot be read or written.
ParameterSaveOutcome saveParameters(const QString& configurationDir,
                                    const std::function<void(CommParams&)>& change,
                                    RuleVerdictPolicy policy, const TextTable& texts);

// The parameter editor's save, under the lock its caller holds (around its look at whether
// the file changed since it was loaded): the edited values in place of the file's, checked
// and judged as above. The verdict compares the byte counts with those of ParGen.xml as it is
// now; a file that cannot be read (another program damaged it) is replaced, and then every
// rule is judged. `beforeWrite` runs, still under the lock, only when the values are about to
// be written (the editor copies the certificates picked for them there). Throws AppError for
// a file that cannot be written, and what beforeWrite throws (nothing is then written).
ParameterSaveOutcome replaceParameters(const ConfigurationLock& held,
                                       const QString& configurationDir, const CommParams& edited,
                                       RuleVerdictPolicy policy, const TextTable& texts,
                                       const std::function<void()>& beforeWrite = {});
