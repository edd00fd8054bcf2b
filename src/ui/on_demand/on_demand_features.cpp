#include "ui/on_demand/on_demand_features.h"

#include "common/app_error.h"
#include "common/text_index.h"
#include "texts/text_table.h"
#include "workspace/identity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <mutex>

namespace {

#ifdef Q_OS_WIN
const QString ModuleFile = QStringLiteral("qs40283-features.dll");
#else
const QString ModuleFile = QStringLiteral("qs40283-features.so");
#endif

struct Loaded {
    std::mutex mutex;
    OnDemandFeatures* features = nullptr;
    QString path;              // the module tried last
    QString reason;            // why it could not be loaded
    bool otherVersion = false; // it was loaded, but belongs to another version
};

Loaded& loaded() {
    static Loaded state;
    return state;
}

// Beside the program (the build folder, a portable folder, Windows), else where an
// installation keeps it (QS_FEATURES_RELATIVE: from the program's folder to the module's).
QString modulePath() {
    const QDir here(QCoreApplication::applicationDirPath());
    const QString beside = here.filePath(ModuleFile);
#ifdef QS_FEATURES_RELATIVE
    if (!QFileInfo::exists(beside))
        return QDir::cleanPath(
            here.filePath(QStringLiteral(QS_FEATURES_RELATIVE "/") + ModuleFile));
#endif
    return beside;
}

// Loads the module once; on failure, the next call tries again.
OnDemandFeatures* loadedFeatures(Loaded& state) {
    if (state.features) return state.features;
    state.path = modulePath();
    state.otherVersion = false;
    QLibrary module(state.path);
    if (!module.load()) {
        state.reason = module.errorString();
        return nullptr;
    }
    using Version = const char* (*)();
    const auto version = reinterpret_cast<Version>(module.resolve(OnDemandFeaturesVersionEntry));
    if (!version || QString::fromUtf8(version()) != Identity::ProgramVersion) {
        state.otherVersion = true;
        return nullptr;
    }
    using Entry = OnDemandFeatures* (*)();
    const auto entry = reinterpret_cast<Entry>(module.resolve(OnDemandFeaturesEntry));
    if (!entry) {
        state.reason = module.errorString();
        return nullptr;
    }
    // The module stays loaded for the program's life (QLibrary does not unload on its own).
    state.features = entry();
    return state.features;
}

} // namespace

OnDemandFeatures& onDemandFeatures(const TextTable& texts) {
    Loaded& state = loaded();
    const std::lock_guard lock(state.mutex);
    if (OnDemandFeatures* features = loadedFeatures(state)) return *features;
    if (state.otherVersion)
        throw AppError(texts.text(TextReplacedWhileRunning)
                           .arg(QDir::toNativeSeparators(state.path), Identity::ProgramVersion));
    throw AppError(
        texts.text(TextFeatureNotLoaded).arg(QDir::toNativeSeparators(state.path), state.reason));
}

void provideOnDemandFeatures(OnDemandFeatures& features) {
    Loaded& state = loaded();
    const std::lock_guard lock(state.mutex);
    state.features = &features;
}

VersionFetch onDemandVersionFetch() {
    VersionFetch fetch;
    fetch.prepare = [] {
        Loaded& state = loaded();
        const std::lock_guard lock(state.mutex);
        if (OnDemandFeatures* features = loadedFeatures(state)) features->prepareVersionQueries();
    };
    fetch.fetch = [](const VersionService& service) {
        Loaded& state = loaded();
        OnDemandFeatures* features = nullptr;
        VersionReply none;
        {
            const std::lock_guard lock(state.mutex);
            features = state.features;
            none.failure = state.reason; // without the module there is no answer, and why
        }
        return features ? features->queryVersionService(service) : none;
    };
    return fetch;
}
