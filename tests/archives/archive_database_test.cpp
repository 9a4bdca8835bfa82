// The archive database on its own (SQLite files), the dates an export visits, and the connection texts.

#include "archives/archive_database.h"
#include "archives/archive_table.h"
#include "archives/archive_walk.h"
#include "archives/database_schema.h"
#include "archives/database_target.h"
#include "support/table_checks.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

DateTimeStamp Stamp(int day, int month, int year, int hour, int minute = 0, int second = 0)
{
    return DateTimeStamp{std::uint8_t(day),  std::uint8_t(month),  std::uint8_t(year),
                         std::uint8_t(hour), std::uint8_t(minute), std::uint8_t(second)};
}

ArchiveDescriptors Descriptors(ArchiveKind kind, DateTimeStamp first, DateTimeStamp last, std::uint16_t capacity)
{
    ArchiveDescriptors descriptors{};
    descriptors.dates.firstRecord[kind] = first;
    descriptors.dates.lastRecord[kind] = last;
    descriptors.capacities.valueArchives[kind].maxRecords = capacity;
    return descriptors;
}

QStringList Dates(ArchiveWalk walk)
{
    QStringList dates;
    for (; !walk.AtEnd(); walk.Next())
        dates << QString::asprintf("%d.%d.%d %d:%d:%d", walk.Date().day, walk.Date().month, walk.Date().year,
                                   walk.Date().hour, walk.Date().minute, walk.Date().second);
    return dates;
}

}  // namespace

TEST(ArchiveWalk, DatesUpToButNotIncludingTheLastRecord)
{
    const ReportTime report{9, 31};
    // Hourly across a leap day; the first date's minutes and seconds go with every request.
    const ArchiveWalk hourly(Descriptors(kArchiveHourly, Stamp(28, 2, 24, 22, 17, 5), Stamp(29, 2, 24, 1, 59), 100),
                             kArchiveHourly, report);
    EXPECT_EQ(Dates(hourly), QStringList({"28.2.24 22:17:5", "28.2.24 23:17:5", "29.2.24 0:17:5"}));
    EXPECT_EQ(hourly.Count(), 3);
    // Monthly on the report day, lowered to the month's length.
    const ArchiveWalk monthly(Descriptors(kArchiveMonthly, Stamp(31, 12, 23, 9), Stamp(31, 3, 24, 9), 60),
                              kArchiveMonthly, report);
    EXPECT_EQ(Dates(monthly), QStringList({"31.12.23 9:0:0", "31.1.24 9:0:0", "29.2.24 9:0:0"}));
    // Daily steps land on the report hour; the capacity limits the walk.
    const ArchiveWalk daily(Descriptors(kArchiveDaily, Stamp(1, 1, 24, 3), Stamp(1, 2, 24, 9), 2), kArchiveDaily,
                            report);
    EXPECT_EQ(Dates(daily), QStringList({"1.1.24 3:0:0", "2.1.24 9:0:0"}));
    // Same hour at both ends, an all-0xFF start, a last date before the first: nothing to ask for.
    EXPECT_EQ(ArchiveWalk(Descriptors(kArchiveHourly, Stamp(5, 5, 24, 7, 0), Stamp(5, 5, 24, 7, 45), 10),
                          kArchiveHourly, report)
                  .Count(),
              0);
    const ArchiveWalk empty(Descriptors(kArchiveTotals, Stamp(255, 255, 255, 255), Stamp(5, 5, 24, 7), 10),
                            kArchiveTotals, report);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(
        ArchiveWalk(Descriptors(kArchiveHourly, Stamp(6, 5, 24, 7), Stamp(5, 5, 24, 7), 10), kArchiveHourly, report)
            .Count(),
        0);
}

TEST(ArchiveDatabase, MadeWhenMissingAndFailuresTold)
{
    QTemporaryDir folder;
    DatabaseTarget target;
    target.path = folder.filePath(QStringLiteral("deeper/db/Data.sqlite"));
    ArchiveDatabase database;
    ASSERT_TRUE(database.Open(target)) << qPrintable(database.LastFailureText());
    for (int kind = 0; kind < kValueArchiveCount; ++kind) {
        for (const std::optional<int>& position : database.Table(ArchiveKind(kind)).Positions())
            EXPECT_TRUE(position.has_value());
    }
    std::uint8_t record[sizeof(TotalsRecord)] = {};
    record[11] = 0x40;  // V1_1, a double at 4: 2.0
    const DateTimeStamp date = Stamp(29, 2, 24, 23, 30, 15);
    EXPECT_FALSE(database.Exists(kArchiveTotals, 7, date));
    EXPECT_FALSE(database.Failed());
    ASSERT_TRUE(database.Write(kArchiveTotals, record, 7, date));
    EXPECT_TRUE(database.Exists(kArchiveTotals, 7, date));
    EXPECT_FALSE(database.Exists(kArchiveTotals, 8, date));
    EXPECT_FALSE(database.Exists(kArchiveHourly, 7, date));
    // A kind without a table is never there and is no failure; a date the calendar lacks is one.
    EXPECT_FALSE(database.Exists(kArchiveCurrentValues, 7, date));
    EXPECT_FALSE(database.Failed());
    EXPECT_FALSE(database.Exists(kArchiveTotals, 7, Stamp(30, 2, 24, 0)));
    EXPECT_TRUE(database.Failed());
    EXPECT_EQ(database.TakeLastFailure(), kDatabaseBadDate);
    EXPECT_EQ(database.TakeLastFailure(), kDatabaseNoFailure);
    // The same meter and date twice: the unique index refuses the second, and the first row stays.
    EXPECT_FALSE(database.Write(kArchiveTotals, record, 7, date));
    EXPECT_NE(database.TakeLastFailure(), kDatabaseNoFailure);
    EXPECT_TRUE(database.Write(kArchiveTotals, record, 7, Stamp(1, 3, 24, 23, 30, 15)));
    database.Close();

    TestConnection db(target);
    QSqlQuery rows(db.Db());
    ASSERT_TRUE(
        rows.exec(QStringLiteral("SELECT \"Serial\", \"Date\", \"V1_1\" FROM \"ZT5_Arch_Values_Itog\" "
                                 "ORDER BY \"Date\"")));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 7);
    EXPECT_EQ(rows.value(1).toString(), QStringLiteral("2024-02-29 23:30:15"));
    EXPECT_EQ(rows.value(2).toDouble(), 2.0);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(1).toString(), QStringLiteral("2024-03-01 23:30:15"));
    EXPECT_FALSE(rows.next());
}

// A table found without its index (another writer's, made a moment ago) gets the unique one, so neither
// writer can store a record twice; one holding duplicates of its own still opens, with a plain index.
TEST(ArchiveDatabase, ATableFoundWithoutItsIndexGetsTheUniqueOneUnlessItHoldsDuplicates)
{
    QTemporaryDir folder;
    DatabaseTarget target;
    const auto indexSql = [&target] {
        TestConnection db(target);
        QSqlQuery query(db.Db());
        EXPECT_TRUE(
            query.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = "
                                      "'ZT5_Arch_Values_Itog_Serial_Date'")));
        return query.next() ? query.value(0).toString() : QString();
    };
    std::uint8_t record[sizeof(TotalsRecord)] = {};
    const DateTimeStamp date = Stamp(1, 3, 24, 9);

    target.path = folder.filePath(QStringLiteral("bare.sqlite"));
    TestConnection(target).Exec({CreateTableSql(DatabaseTarget::Engine::kSqlite, kArchiveTotals)});
    ArchiveDatabase first;
    ASSERT_TRUE(first.Open(target)) << qPrintable(first.LastFailureText());
    EXPECT_TRUE(indexSql().startsWith(QStringLiteral("CREATE UNIQUE INDEX"))) << indexSql().toStdString();
    ASSERT_TRUE(first.Write(kArchiveTotals, record, 7, date));
    first.Close();
    ArchiveDatabase second;
    ASSERT_TRUE(second.Open(target));
    EXPECT_FALSE(second.Write(kArchiveTotals, record, 7, date));
    second.Close();
    EXPECT_EQ(TestConnection(target).Count(kArchiveTotals), 1);

    target.path = folder.filePath(QStringLiteral("duplicates.sqlite"));
    TestConnection(target).Exec(
        {CreateTableSql(DatabaseTarget::Engine::kSqlite, kArchiveTotals),
         QStringLiteral(
             "INSERT INTO \"ZT5_Arch_Values_Itog\" (\"Serial\", \"Date\") VALUES (7, '2024-03-01 09:00:00')"),
         QStringLiteral(
             "INSERT INTO \"ZT5_Arch_Values_Itog\" (\"Serial\", \"Date\") VALUES (7, '2024-03-01 09:00:00')")});
    ArchiveDatabase kept;
    ASSERT_TRUE(kept.Open(target)) << qPrintable(kept.LastFailureText());
    EXPECT_TRUE(indexSql().startsWith(QStringLiteral("CREATE INDEX"))) << indexSql().toStdString();
    EXPECT_TRUE(kept.Exists(kArchiveTotals, 7, date));
    EXPECT_TRUE(kept.Write(kArchiveTotals, record, 8, date));
    kept.Close();
    EXPECT_EQ(TestConnection(target).Count(kArchiveTotals), 3);
}

TEST(DatabaseTarget, ConnectionTexts)
{
    DatabaseTarget target;
    QString error;
    ASSERT_TRUE(ParseDatabaseTarget(QStringLiteral("postgresql://meter%40user:p%3Ass@db.local:6543/archives"), &target,
                                    &error));
    EXPECT_EQ(target.engine, DatabaseTarget::Engine::kPostgresql);
    EXPECT_EQ(target.user, QStringLiteral("meter@user"));
    EXPECT_EQ(target.password, QStringLiteral("p:ss"));
    EXPECT_EQ(target.host, QStringLiteral("db.local"));
    EXPECT_EQ(target.port, 6543);
    EXPECT_EQ(target.database, QStringLiteral("archives"));
    EXPECT_EQ(target.Describe(), QStringLiteral("postgresql://meter@user@db.local:6543/archives"));
    ASSERT_TRUE(ParseDatabaseTarget(QStringLiteral("postgres://h/d"), &target, &error));
    EXPECT_EQ(target.port, 5432);
    ASSERT_TRUE(ParseDatabaseTarget(QStringLiteral("sqlite:/tmp/a b.sqlite"), &target, &error));
    EXPECT_EQ(target.engine, DatabaseTarget::Engine::kSqlite);
    EXPECT_EQ(target.path, QStringLiteral("/tmp/a b.sqlite"));
    for (const char* bad : {"", "sqlite:", "mysql://h/d", "postgresql:///d", "postgresql://h/", "postgresql://h:x/d"}) {
        error.clear();
        EXPECT_FALSE(ParseDatabaseTarget(QString::fromUtf8(bad), &target, &error)) << bad;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8("Неверная строка подключения к базе данных"))) << bad;
    }
    // A text that does not parse is echoed with its password masked, as a good one is described without it.
    for (const char* bad : {"postgresql://meter:S3cret@/archives", "postgresql://meter:S3cret@db.local/",
                            "postgresql://meter:S3 cret@db.local/archives", "postgresql://meter:S3cret@db.local:x/a",
                            "postgresql://meter:S3c@ret@db.local/archives", "postgresql://meter:S3c/ret@db.local/a",
                            "postgresql://meter:S3cret/archives", "pgsql://meter:S3cret@db.local/archives",
                            "postgresql://db.local/?password=S3cret"}) {
        error.clear();
        EXPECT_FALSE(ParseDatabaseTarget(QString::fromUtf8(bad), &target, &error)) << bad;
        EXPECT_FALSE(error.contains(QStringLiteral("S3"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("***"))) << error.toStdString();
    }
    ASSERT_FALSE(ParseDatabaseTarget(QStringLiteral("postgresql://meter:S3cret@db.local:x/a"), &target, &error));
    EXPECT_EQ(error,
              QString::fromUtf8("Неверная строка подключения к базе данных \"postgresql://meter:***@db.local:x/a\": "
                                "Invalid port or port number out of range"));

    QTemporaryDir folder;
    SettingsStore store(folder.filePath(QStringLiteral("settings.ini")));
    ASSERT_TRUE(ConfiguredDatabaseTarget(store, QStringLiteral("/work"), &target, &error));
    EXPECT_EQ(target.Describe(), QStringLiteral("sqlite:/work/db/Data.sqlite"));
    store.SetString(QStringLiteral("Settings\\Database"), QStringLiteral("Connection"),
                    QStringLiteral("postgresql://u@h/db"));
    ASSERT_TRUE(ConfiguredDatabaseTarget(store, QStringLiteral("/work"), &target, &error));
    EXPECT_EQ(target.Describe(), QStringLiteral("postgresql://u@h:5432/db"));
    store.SetString(QStringLiteral("Settings\\Database"), QStringLiteral("Connection"), QStringLiteral("odbc:x"));
    EXPECT_FALSE(ConfiguredDatabaseTarget(store, QStringLiteral("/work"), &target, &error));
}
