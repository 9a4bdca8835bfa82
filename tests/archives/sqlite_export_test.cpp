// The whole-archive export from the simulated meter into SQLite files: what lands in the tables, what
// a second export does, tables a user made with other columns, a stop in the middle, bad files.

#include "base/message_style.h"
#include "support/export_rig.h"
#include "support/table_checks.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SqliteExport, EveryRecordOnceWithTheMetersValues)
{
    QTemporaryDir folder;
    ExportRig rig;
    const DatabaseTarget target = SqliteIn(folder);
    ASSERT_TRUE(rig.Export(target)) << qPrintable(rig.rig.BoxTexts().join(u'\n'));
    ASSERT_TRUE(QFile::exists(target.path));

    TestConnection db(target);
    std::int64_t total = 0;
    for (int kind = 0; kind < kValueArchiveCount; ++kind) {
        const std::vector<MeterRecord> records = rig.MeterRecords(ArchiveKind(kind));
        ASSERT_FALSE(records.empty()) << kind;
        ExpectTableMatchesMeter(db, ArchiveKind(kind), records, kMeterSerial);
        total += std::int64_t(records.size());
    }
    EXPECT_EQ(rig.progress.lastDone, total);
    EXPECT_EQ(rig.progress.lastTotal, total);
    EXPECT_EQ(rig.rig.LastOperationText(), QString::fromUtf8("Операция успешно завершена!"));

    // The second export finds every record and reads none from the meter: only the identity, the
    // configuration and the descriptors go over the line.
    const int before = rig.rig.server.Requests();
    ASSERT_TRUE(rig.Export(target));
    EXPECT_LT(rig.rig.server.Requests() - before, 12);
    for (int kind = 0; kind < kValueArchiveCount; ++kind)
        EXPECT_EQ(db.Count(ArchiveKind(kind)), qint64(rig.MeterRecords(ArchiveKind(kind)).size()));
    EXPECT_EQ(rig.progress.lastDone, total);
}

TEST(SqliteExport, TablesWithOtherColumnsGetWhatTheyHaveRoomFor)
{
    QTemporaryDir folder;
    const DatabaseTarget target = SqliteIn(folder, QStringLiteral("Data.sqlite"));
    {
        TestConnection db(target);
        // No "SI_1" in the totals; an extra column first and no "ResBits" in the hourly table; the daily
        // table in reverse order.
        const auto engine = DatabaseTarget::Engine::kSqlite;
        db.Exec({UserTableSql(engine, kArchiveTotals, {QStringLiteral("SI_1")}),
                 UserTableSql(engine, kArchiveHourly, {QStringLiteral("ResBits")},
                              QStringLiteral("\"Note\" TEXT DEFAULT 'x'")),
                 UserTableSql(engine, kArchiveDaily, {}, {}, true)});
    }
    ExportRig rig;
    ASSERT_TRUE(rig.Export(target));
    TestConnection db(target);
    ExpectTableMatchesMeter(db, kArchiveTotals, rig.MeterRecords(kArchiveTotals), kMeterSerial,
                            {QStringLiteral("SI_1")});
    ExpectTableMatchesMeter(db, kArchiveHourly, rig.MeterRecords(kArchiveHourly), kMeterSerial,
                            {QStringLiteral("ResBits")});
    ExpectTableMatchesMeter(db, kArchiveDaily, rig.MeterRecords(kArchiveDaily), kMeterSerial);
    ExpectTableMatchesMeter(db, kArchiveMonthly, rig.MeterRecords(kArchiveMonthly), kMeterSerial);
    QSqlQuery note(db.Db());
    ASSERT_TRUE(note.exec(QStringLiteral("SELECT DISTINCT \"Note\" FROM \"ZT5_Arch_Values_Hour\"")) && note.next());
    EXPECT_EQ(note.value(0).toString(), QStringLiteral("x"));

    // A second export still sees the rows it made: the duplicate check works on a table without the index.
    ASSERT_TRUE(rig.Export(target));
    EXPECT_EQ(db.Count(kArchiveTotals), qint64(rig.MeterRecords(kArchiveTotals).size()));
}

TEST(SqliteExport, StoppedExportLeavesWholeRowsAndTheNextOneFinishes)
{
    QTemporaryDir folder;
    const DatabaseTarget target = SqliteIn(folder);
    ExportRig rig;
    EXPECT_FALSE(rig.ExportStoppedAfter(target, 40));
    std::int64_t total = 0;
    for (int kind = 0; kind < kValueArchiveCount; ++kind)
        total += std::int64_t(rig.MeterRecords(ArchiveKind(kind)).size());
    qint64 rows = 0;
    {
        TestConnection db(target);
        for (int kind = 0; kind < kValueArchiveCount; ++kind)
            rows += db.Count(ArchiveKind(kind));
        // The stop takes effect within a record or two of being asked for.
        EXPECT_GE(rows, 40);
        EXPECT_LT(rows, total);
        std::vector<MeterRecord> hourly = rig.MeterRecords(kArchiveHourly);
        hourly.resize(std::size_t(db.Count(kArchiveHourly)));
        ExpectTableMatchesMeter(db, kArchiveHourly, hourly, kMeterSerial);
    }
    ASSERT_TRUE(rig.Export(target));
    EXPECT_EQ(rig.progress.lastDone, total);
    TestConnection db(target);
    for (int kind = 0; kind < kValueArchiveCount; ++kind)
        ExpectTableMatchesMeter(db, ArchiveKind(kind), rig.MeterRecords(ArchiveKind(kind)), kMeterSerial);
}

TEST(SqliteExport, UnusableDatabaseIsReportedBeforeTheMeterIsAsked)
{
    QTemporaryDir folder;
    QFile foreign(folder.filePath(QStringLiteral("foreign.sqlite")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(QByteArray(4096, 'Z'));
    foreign.close();

    DatabaseTarget unreachable;
    QString error;
    ASSERT_TRUE(
        ParseDatabaseTarget(QStringLiteral("postgresql://nobody:secret@127.0.0.1:1/none"), &unreachable, &error));
    const struct {
        DatabaseTarget target;
        const char* reason;  // in the engine's words, under the first line
    } cases[] = {{SqliteIn(folder, QStringLiteral("foreign.sqlite")), "file is not a database"},
                 {unreachable, "refused"}};
    for (const auto& [target, reason] : cases) {
        ExportRig rig;
        EXPECT_FALSE(rig.Export(target));
        const QList<RecordedBox> boxes = rig.rig.host.Boxes();
        ASSERT_EQ(boxes.size(), 1);
        const QStringList lines = boxes[0].text.split(u'\n');
        ASSERT_GE(lines.size(), 2) << qPrintable(boxes[0].text);
        EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("Ошибка при открытии файла базы данных (0x")))
            << qPrintable(boxes[0].text);
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral(")!")));
        EXPECT_TRUE(lines[1].contains(QLatin1String(reason), Qt::CaseInsensitive)) << qPrintable(boxes[0].text);
        EXPECT_EQ(boxes[0].caption, QString::fromUtf8("Информация"));
        EXPECT_EQ(boxes[0].style, MessageStyle::kIconInformation);
        EXPECT_EQ(rig.rig.server.Requests(), 0);
        // The reason in the engine's words is in the log; the password is not.
        const QString log = rig.rig.Messages().join(u'\n');
        EXPECT_TRUE(log.contains(target.Describe())) << qPrintable(log);
        EXPECT_FALSE(log.contains(QStringLiteral("secret")));
    }
    // The foreign file is left as it was.
    QFile check(folder.filePath(QStringLiteral("foreign.sqlite")));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray(4096, 'Z'));
}
