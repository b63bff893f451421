#include "data/datafile.h"

#include "common/messages.h"
#include "common/textsource.h"
#include "data/lzss.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace pavrel {

WriteResult WriteDataFile(const QString& path, const QByteArray& block, bool messages, UiPort& ui,
                          const TextSource& texts)
{
    const std::optional<QByteArray> packed = lzssCompress(block, 4);
    if (!packed) {
        if (messages)
            ShowNotice(ui, texts, texts.UiText(67), true);
        return WriteResult::TooLittleData;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*packed) != packed->size() || !file.commit()) {
        if (messages)
            ShowNotice(ui, texts, texts.UiText(66), true);
        return WriteResult::WriteFailed;
    }
    return WriteResult::Written;
}

ReadResult readDataFile(const QString& path)
{
    ReadResult r;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return r;
    r.fileSize = info.size();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.status = ReadStatus::Unreadable;
        return r;
    }
    const QByteArray packed = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        r.status = ReadStatus::Unreadable;
        return r;
    }
    std::optional<QByteArray> block = lzssUncompress(packed);
    if (!block) {
        r.status = ReadStatus::Damaged;
        return r;
    }
    r.block = std::move(*block);
    r.status = ReadStatus::Ok;
    return r;
}

} // namespace pavrel
