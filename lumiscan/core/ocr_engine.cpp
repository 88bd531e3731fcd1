// OcrEngine over Tesseract's TessBaseAPI, serialised by one mutex.
#include "lumiscan/core/ocr_engine.h"

#include "lumiscan/core/language_tables.h"
#include "lumiscan/core/text_post_processor.h"

#include <tesseract/baseapi.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <array>
#include <utility>

namespace {

// Tesseract's tuning for vertical Japanese and Chinese text; the last one depends on the single-line choice.
constexpr std::array kVerticalCjkVariables = std::to_array<std::pair<const char*, const char*>>({
    {"tessedit_enable_dict_correction", "1"},
    {"textord_really_old_xheight", "1"},
    {"tosp_threshold_bias2", "1"},
    {"classify_norm_adj_midpoint", "96"},
    {"tessedit_class_miss_scale", "0.002"},
    {"textord_initialx_ile", "1.0"},
});

constexpr std::array kVerticalCompanionCodes = {"chi_sim", "chi_tra", "jpn", "kor", "HanS", "HanT", "Hangul"};

} // namespace

OcrEngine::OcrEngine() : m_api(std::make_unique<tesseract::TessBaseAPI>()) {}

OcrEngine::~OcrEngine() {
    QMutexLocker lock(&m_mutex);
    m_api->End();
}

QString OcrEngine::getLanguage() const {
    QMutexLocker lock(&m_mutex);
    return m_language;
}

bool OcrEngine::isLanguageDataInstalled(const QString& code) {
    const QDir folder(tessdataFolder());
    const QStringList entries = folder.entryList({QStringLiteral("*.traineddata")}, QDir::NoFilter, QDir::Unsorted);
    for (QString entry : entries) {
        entry.chop(int(qstrlen(".traineddata")));
        if (entry == code) return true;
    }
    return false;
}

QString OcrEngine::tesseractLanguageString(const QString& code) {
    QString languages = code;
    for (const char* cjk : kVerticalCompanionCodes) {
        if (code == QLatin1String(cjk)) {
            const QString verticalCode = code + QStringLiteral("_vert");
            if (isLanguageDataInstalled(verticalCode)) languages += QLatin1Char('+') + verticalCode;
            break;
        }
    }
    return languages;
}

bool OcrEngine::initLanguage(const QString& name) {
    {
        QMutexLocker lock(&m_mutex);
        m_language = name; // kept even when the start fails, as the callers report that name
    }
    const auto row = languageCodes().constFind(name);
    if (row == languageCodes().cend() || !isLanguageInstalled(name)) return false;

    const QString languages = tesseractLanguageString(row.value());
    // Tesseract 4 and later take the tessdata folder itself as the data path.
    const QByteArray dataPath = QFile::encodeName(tessdataFolder());
    const QByteArray languageBytes = languages.toLocal8Bit();

    QMutexLocker lock(&m_mutex);
    m_api->End();
    m_ready = false;
    if (m_api->Init(dataPath.constData(), languageBytes.constData(), tesseract::OEM_DEFAULT, nullptr, 0, nullptr,
                    nullptr, false) != 0) {
        qDebug().noquote() << "Unable to initialize OCR language: " + name;
        return false;
    }
    // Tesseract's own progress and warnings would mix with the program's output on the console.
    m_api->SetVariable("debug_file", "/dev/null");
    m_ready = true;
    return true;
}

QString OcrEngine::performOCR(Pix* image, bool singleLine) {
    QMutexLocker lock(&m_mutex);
    if (!m_ready || image == nullptr) return {};
    m_api->SetImage(image);

    if (vertical) {
        m_api->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK_VERT_TEXT);
        if (isJapaneseOrChinese(m_language)) {
            bool refused = false;
            for (const auto& [variable, value] : kVerticalCjkVariables)
                refused |= !m_api->SetVariable(variable, value);
            refused |= !m_api->SetVariable("textord_min_linesize", singleLine ? "2.5" : "2.0");
            if (refused) qDebug() << "performOCR: SetVariable failed!";
        }
    } else {
        m_api->SetPageSegMode(singleLine ? tesseract::PSM_SINGLE_LINE : tesseract::PSM_SINGLE_BLOCK);
    }

    // Set on every call, also when empty, so the lists of an earlier call do not linger.
    m_api->SetVariable("tessedit_char_whitelist", whitelist.toLocal8Bit().constData());
    m_api->SetVariable("tessedit_char_blacklist", blacklist.toLocal8Bit().constData());

    if (!configFilePath.isEmpty() && QFileInfo::exists(configFilePath))
        m_api->ReadConfigFile(QFile::encodeName(configFilePath).constData());

    char* buffer = m_api->GetUTF8Text();
    const QString text = buffer ? QString::fromUtf8(buffer) : QString();
    delete[] buffer;
    m_api->Clear();
    return text;
}
