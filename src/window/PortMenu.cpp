#include "Data.h"
#include "Net.h"
#include "PortList.h"
#include "TForm1.h"

#include <QAction>
#include <QFile>
#include <QMenu>

namespace {

constexpr int MaxPortItems = 32;
constexpr int MaxFileLines = 10;
constexpr qint64 MaxLineBytes = 4096; // no port path is longer; a longer line is cut here
const QString PortFile = QStringLiteral("comports.txt");
const QString PreferredPort = QStringLiteral("COM1");

struct FileRead {
    QString error; // empty when the file was read
    QStringList lines;
};

QString ErrorOf(const QFile& file)
{
    return file.errorString().isEmpty() ? QStringLiteral("Unknown error") : file.errorString();
}

// The first lines of the port list file, each whole (without its line end).
FileRead ReadPortFile()
{
    FileRead result;
    QFile file(PortFile);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = ErrorOf(file);
        return result;
    }
    while (result.lines.size() < MaxFileLines && !file.atEnd()) {
        QByteArray line = file.readLine(MaxLineBytes + 1);
        if (line.isEmpty() && file.error() != QFileDevice::NoError) {
            result.error = ErrorOf(file);
            break;
        }
        if (!line.endsWith('\n')) { // cut: skip the rest of the line
            char c = 0;
            while (file.getChar(&c) && c != '\n') {
            }
        }
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        result.lines << QString::fromLocal8Bit(line);
    }
    return result;
}

} // namespace

void TForm1::BuildPortMenu()
{
    const PortListing system = SystemPorts();
    for (QAction* item : PortItems)
        delete item;
    PortItems.clear();

    QStringList names = system.names.mid(0, MaxPortItems);
    const bool fromFile = !system.readable || names.isEmpty();
    if (!system.readable) {
        TeMemo1->Clear();
        TeMemo1->Add(QStringLiteral("   : РЕЕСТР - ОШИБКА ДОСТУПА К СПИСКУ COM-ПОРТОВ."));
        TeMemo1->Add(QStringLiteral("   : ЗАПРОС СПИСКА ИЗ ФАЙЛА \"COMPORTS.TXT\"....."));
    }
    QString failure; // why the file, or the port it names, could not be used
    if (fromFile) {
        const FileRead read = ReadPortFile();
        names = read.lines;
        failure = read.error;
    }
    for (const QString& name : names) {
        auto* item = new QAction(PORT1);
        item->setData(name);
        // The name is shown as it is: an ampersand in it is not a menu accelerator.
        item->setText(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, item] { My(item); });
        PORT1->addAction(item);
        PortItems << item;
    }
    // A port of the system's list that cannot be switched to is passed over without a line.
    if (failure.isEmpty() && !names.isEmpty() && !SelectPort(names, ComPort1.Port()) && fromFile)
        failure = lastPortError_;
    if (!failure.isEmpty()) {
        if (system.readable)
            TeMemo1->Clear();
        TeMemo1->SetColor(LogColors::Reply);
        TeMemo1->Add(QStringLiteral("   : ФАЙЛ \"СOMPORTS.TXT\": - ") + failure + QStringLiteral("."));
    } else if (!system.readable) {
        TeMemo1->Add(QStringLiteral("   : OK."));
    }
}

// The port in use when it is listed, else COM1 when listed, else the first; the later of two
// equal names wins. False when the open port cannot be switched to it.
bool TForm1::SelectPort(const QStringList& names, const QString& current)
{
    const int count = static_cast<int>(names.size());
    int currentIndex = count;
    int preferredIndex = count;
    for (int k = 0; k < count; ++k) {
        if (names[k] == PreferredPort)
            preferredIndex = k;
        if (names[k] == current)
            currentIndex = k;
    }
    const int chosen = currentIndex < count ? currentIndex : preferredIndex < count ? preferredIndex : 0;
    PortItems[chosen]->setChecked(true);
    if (!ComPort1.SetPort(names[chosen], &lastPortError_))
        return false;
    StatusBar1->SetText(0, names[chosen]);
    return true;
}

void TForm1::My(QAction* item)
{
    for (QAction* other : PortItems)
        other->setChecked(false);
    item->setChecked(true);
    // A port that cannot be switched to keeps panel 0 as it was; the reason is on stderr.
    if (ComPort1.SetPort(item->data().toString()))
        StatusBar1->SetText(0, item->data().toString());
}
