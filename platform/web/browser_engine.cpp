// Loading the web engine's module at the first browser.
#include "platform/web/browser_engine.h"

#include "platform/web/simple_browser.h"

#include "platform/system/cp1252.h"
#include "platform/system/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QStringList>
#include <QSurfaceFormat>
#include <QtGlobal>

#include <dlfcn.h>

// Qt's own setter of the application-wide drawing context that every view's context shares (exported by Qt GUI;
// the web engine itself calls it when it is linked into the program from the start).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace platform::web {

namespace {

CreateBrowserEngineFunction g_create = nullptr;
bool g_tried = false;

} // namespace

QStringList BrowserEngineModuleCandidates(const QString& programFolder, const QString& executableFolder) {
    const QString name = QString::fromLatin1(kBrowserEngineModuleName);
    QStringList folders{programFolder, executableFolder};
    // The tests and the benchmarks run from folders of their own in the build tree, beside its program folder;
    // an installed program has the module in its own folder, and looks nowhere else.
    const QDir buildTree(QStringLiteral(TELLARO_BUILD_TREE));
    for (const char* beside : {"tests-bin", "bench-bin", "screens-bin"})
        if (QDir::cleanPath(executableFolder) == QDir::cleanPath(buildTree.filePath(QString::fromLatin1(beside))))
            folders << buildTree.filePath(QStringLiteral("bin"));
    QStringList candidates;
    for (const QString& folder : folders) {
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
        if (!candidates.contains(path)) candidates << path;
    }
    return candidates;
}

namespace {

// With OpenGL, the web engine draws through contexts that share their objects with one context of the whole
// application, which must exist before the engine's library is loaded (it looks for it as it loads). The program
// does not make it at its start (it would cost every start its drawing libraries): it is made here, once. Without
// OpenGL (the application started without it) the engine draws in software.
void EnsureSharedDrawingContext() {
    if (QOpenGLContext::globalShareContext() || StartedWithoutOpenGL()) return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (context->create())
        qt_gl_set_global_share_context(context);
    else
        delete context; // the engine then draws without a graphics processor
}

QtMessageHandler g_previousHandler = nullptr;

void DropLateStartWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        qt_message_output(type, context, message);
}

bool LoadModule() {
    if (g_tried) return g_create != nullptr;
    g_tried = true;
    EnsureSharedDrawingContext();
    QStringList failures;
    for (const QString& path :
         BrowserEngineModuleCandidates(FromCp1252(AppFolder()), QCoreApplication::applicationDirPath())) {
        if (!QFileInfo::exists(path)) continue;
        // The module stays loaded until the program ends: the engine cannot be started twice in a process. As it
        // loads, the engine warns that it comes after the application; that is by design here.
        const QtMessageHandler previous = qInstallMessageHandler(DropLateStartWarning);
        g_previousHandler = previous;
        void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        qInstallMessageHandler(previous);
        if (!handle) {
            failures << QString::fromLocal8Bit(::dlerror());
            continue;
        }
        g_create = reinterpret_cast<CreateBrowserEngineFunction>(::dlsym(handle, kCreateBrowserEngineSymbol));
        if (g_create) return true;
        failures << path + QStringLiteral(": no ") + QString::fromLatin1(kCreateBrowserEngineSymbol);
    }
    if (failures.isEmpty()) failures << QString::fromLatin1(kBrowserEngineModuleName) + QStringLiteral(" not found");
    qWarning("The web browser cannot start: %s", qPrintable(failures.join(QStringLiteral("; "))));
    return false;
}

} // namespace

std::unique_ptr<BrowserEngine> CreateBrowserEngine(QWidget* parent, const BrowserEngineEvents& events) {
    if (!LoadModule()) return nullptr;
    return std::unique_ptr<BrowserEngine>(g_create(parent, events));
}

bool BrowserEngineLoaded() {
    return g_create != nullptr;
}

} // namespace platform::web
