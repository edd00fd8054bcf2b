#pragma once

// What a save does when the rules of step 3 fail their checks afterwards: refuses, or saves
// and reports the failure (`set --force`; `rules place`, which saves what it could place).
enum class RuleVerdictPolicy { Refuse, SaveAnyway };
