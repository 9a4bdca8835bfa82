// Which archive database the programs use: the libpq password file read as the library reads it, the
// order of the password sources, the connection text the settings keep (never with a password), and
// a settings file of an older version that carries a password.

#include "app/database_choice.h"
#include "app/session_secrets.h"
#include "archives/password_file.h"
#include "base/settings_sections.h"
#include "base/settings_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QLatin1String kConnection("Connection");

class DatabaseChoiceTest : public ::testing::Test {
protected:
    // Writes the password file with `mode` permissions.
    void WritePasswordFile(const QByteArray& text, QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner)
    {
        QFile file(passwordFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        ASSERT_TRUE(file.setPermissions(mode));
    }

    PasswordFileLookup Lookup(const QString& host, int port, const QString& database, const QString& user)
    {
        found.clear();
        return FindPasswordInFile(passwordFile, PasswordFileKey{host, port, database, user}, &found);
    }

    DatabaseChoice Choose(const QString& given = {})
    {
        DatabaseChoice choice;
        QString error;
        EXPECT_TRUE(ChooseArchiveDatabase(store, workFolder, given, sources, &choice, &error)) << qPrintable(error);
        return choice;
    }

    QString SettingsFileText() const
    {
        QFile file(settingsFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir folder;
    const QString passwordFile = folder.filePath(QStringLiteral("pgpass"));
    const QString settingsFile = folder.filePath(QStringLiteral("settings.ini"));
    const QString workFolder = folder.filePath(QStringLiteral("work"));
    SettingsStore store{settingsFile};
    SessionSecrets typed;
    PasswordSources sources{QString(), passwordFile, &typed};
    QString found;
};

}  // namespace

TEST_F(DatabaseChoiceTest, PasswordFileIsReadAsTheClientLibraryReadsIt)
{
    WritePasswordFile(
        "# host:port:database:user:password\n"
        "\n"
        "db.local:5433:archives:meter:wrong-port\n"
        "db.local:5432:archives:meter:s3cr\\:et\\\\x:tail\n"
        "db.local:5432:archives:meter:second-line\n"
        "*:*:*:reader:any\\\\where\r\n"
        "we\\:ird:5432:d\\\\b:u:escaped\n"
        "localhost:5432:local:meter:socket\n"
        "short:5432:archives\n");
    // The first fitting line wins; "\:" and "\\" are a colon and a backslash; an unescaped colon ends it.
    EXPECT_EQ(Lookup(QStringLiteral("db.local"), 5432, QStringLiteral("archives"), QStringLiteral("meter")),
              PasswordFileLookup::kFound);
    EXPECT_EQ(found, QStringLiteral("s3cr:et\\x"));
    EXPECT_EQ(Lookup(QStringLiteral("db.local"), 5433, QStringLiteral("archives"), QStringLiteral("meter")),
              PasswordFileLookup::kFound);
    EXPECT_EQ(found, QStringLiteral("wrong-port"));
    EXPECT_EQ(Lookup(QStringLiteral("elsewhere"), 6000, QStringLiteral("x"), QStringLiteral("reader")),
              PasswordFileLookup::kFound);
    EXPECT_EQ(found, QStringLiteral("any\\where"));  // a CR LF line end is not part of the password
    EXPECT_EQ(Lookup(QStringLiteral("we:ird"), 5432, QStringLiteral("d\\b"), QStringLiteral("u")),
              PasswordFileLookup::kFound);
    EXPECT_EQ(found, QStringLiteral("escaped"));
    // No host, or a socket folder, is "localhost" to the file.
    EXPECT_EQ(Lookup(QString(), 5432, QStringLiteral("local"), QStringLiteral("meter")), PasswordFileLookup::kFound);
    EXPECT_EQ(found, QStringLiteral("socket"));
    EXPECT_EQ(Lookup(QStringLiteral("/run/postgresql"), 5432, QStringLiteral("local"), QStringLiteral("meter")),
              PasswordFileLookup::kFound);
    // Case counts; a line with too few fields fits nothing.
    EXPECT_EQ(Lookup(QStringLiteral("DB.local"), 5432, QStringLiteral("archives"), QStringLiteral("meter")),
              PasswordFileLookup::kNoLine);
    EXPECT_EQ(Lookup(QStringLiteral("short"), 5432, QStringLiteral("archives"), QString()),
              PasswordFileLookup::kNoLine);
    EXPECT_TRUE(found.isEmpty());

    // A file others may read is not used at all, and the user is told why.
    WritePasswordFile("*:*:*:*:open\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    EXPECT_EQ(Lookup(QStringLiteral("h"), 5432, QStringLiteral("d"), QStringLiteral("u")),
              PasswordFileLookup::kTooOpen);
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE(PasswordFileNote(PasswordFileLookup::kTooOpen, passwordFile).contains(QStringLiteral("chmod 600")));
    ASSERT_TRUE(QFile::remove(passwordFile));
    EXPECT_EQ(Lookup(QStringLiteral("h"), 5432, QStringLiteral("d"), QStringLiteral("u")), PasswordFileLookup::kNoFile);

    // PGPASSFILE names the file; else the home folder's ".pgpass".
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/meter"));
    EXPECT_EQ(PasswordFilePath(environment), QStringLiteral("/home/meter/.pgpass"));
    environment.insert(QStringLiteral("PGPASSFILE"), passwordFile);
    EXPECT_EQ(PasswordFilePath(environment), passwordFile);
}

TEST_F(DatabaseChoiceTest, PasswordComesFromTheTextThenTypedThenEnvironmentThenFile)
{
    // Nothing stored: the work folder's own file, no password involved.
    DatabaseChoice choice = Choose();
    EXPECT_EQ(choice.target.engine, DatabaseTarget::Engine::kSqlite);
    EXPECT_EQ(choice.target.path, QDir(workFolder).filePath(QStringLiteral("db/Data.sqlite")));
    EXPECT_EQ(choice.passwordOrigin, PasswordOrigin::kNotNeeded);

    ASSERT_TRUE(store.SetString(SettingsSections::kDatabase, kConnection,
                                QStringLiteral("postgresql://meter@db.local/archives")));
    // No password anywhere: the server is asked without one.
    choice = Choose();
    EXPECT_EQ(choice.target.engine, DatabaseTarget::Engine::kPostgresql);
    EXPECT_EQ(choice.target.port, 5432);
    EXPECT_EQ(choice.passwordOrigin, PasswordOrigin::kNone);
    EXPECT_TRUE(choice.target.password.isEmpty());

    WritePasswordFile("db.local:5432:archives:meter:from-file\n");
    choice = Choose();
    EXPECT_EQ(choice.passwordOrigin, PasswordOrigin::kPasswordFile);
    EXPECT_EQ(choice.target.password, QStringLiteral("from-file"));
    EXPECT_TRUE(PasswordOriginText(choice).contains(passwordFile));

    sources.environmentPassword = QStringLiteral("from-environment");
    choice = Choose();
    EXPECT_EQ(choice.passwordOrigin, PasswordOrigin::kEnvironment);
    EXPECT_EQ(choice.target.password, QStringLiteral("from-environment"));

    typed.Remember(PasswordKey(choice.target), QStringLiteral("typed"));
    choice = Choose();
    EXPECT_EQ(choice.passwordOrigin, PasswordOrigin::kTypedThisRun);
    EXPECT_EQ(choice.target.password, QStringLiteral("typed"));
    typed.Forget(PasswordKey(choice.target));
    EXPECT_EQ(Choose().passwordOrigin, PasswordOrigin::kEnvironment);

    // A password the text carries (an older settings file, or --database) comes first.
    choice = Choose(QStringLiteral("postgresql://meter:in-text@db.local/archives"));
    EXPECT_EQ(choice.passwordOrigin, PasswordOrigin::kConnectionText);
    EXPECT_EQ(choice.target.password, QStringLiteral("in-text"));

    // The text given on the command line wins over the stored one; a stored one that does not parse is
    // refused with the reason.
    choice = Choose(QStringLiteral("sqlite:/tmp/other.sqlite"));
    EXPECT_EQ(choice.target.path, QStringLiteral("/tmp/other.sqlite"));
    ASSERT_TRUE(store.SetString(SettingsSections::kDatabase, kConnection, QStringLiteral("mysql://x/y")));
    QString error;
    EXPECT_FALSE(ChooseArchiveDatabase(store, workFolder, {}, sources, &choice, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("mysql://x/y"))) << qPrintable(error);

    // A password file others may read is passed over, and the user is told.
    sources.environmentPassword.clear();
    WritePasswordFile("*:*:*:*:open\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    choice = Choose(QStringLiteral("postgresql://meter@db.local/archives"));
    EXPECT_EQ(choice.passwordOrigin, PasswordOrigin::kNone);
    EXPECT_TRUE(PasswordOriginText(choice).contains(QStringLiteral("chmod 600")))
        << qPrintable(PasswordOriginText(choice));
}

TEST_F(DatabaseChoiceTest, StoredChoiceNeverCarriesThePasswordAndReadsBackTheSame)
{
    DatabaseTarget server;
    server.engine = DatabaseTarget::Engine::kPostgresql;
    server.host = QStringLiteral("db.local");
    server.port = 6543;
    server.user = QStringLiteral("учет@meter");
    server.database = QStringLiteral("архивы 2024");
    server.password = QStringLiteral("s3cret:pass");
    ASSERT_TRUE(StoreArchiveDatabase(store, workFolder, server));
    EXPECT_FALSE(SettingsFileText().contains(QStringLiteral("s3cret"))) << qPrintable(SettingsFileText());
    EXPECT_FALSE(StoredConnectionText(server).contains(QStringLiteral("s3cret")));

    SettingsStore reread(settingsFile);
    DatabaseChoice choice;
    QString error;
    ASSERT_TRUE(ChooseArchiveDatabase(reread, workFolder, {}, sources, &choice, &error)) << qPrintable(error);
    EXPECT_EQ(choice.target.host, server.host);
    EXPECT_EQ(choice.target.port, server.port);
    EXPECT_EQ(choice.target.user, server.user);
    EXPECT_EQ(choice.target.database, server.database);
    EXPECT_TRUE(choice.target.password.isEmpty());

    // Another file is stored by name; the work folder's own file as no choice, so it moves with the folder.
    DatabaseTarget file;
    file.path = QStringLiteral("/srv/meters/archives.sqlite");
    ASSERT_TRUE(StoreArchiveDatabase(store, workFolder, file));
    EXPECT_EQ(store.GetString(SettingsSections::kDatabase, kConnection),
              QStringLiteral("sqlite:/srv/meters/archives.sqlite"));
    file.path = DefaultDatabasePath(workFolder);
    ASSERT_TRUE(StoreArchiveDatabase(store, workFolder, file));
    EXPECT_FALSE(store.Contains(SettingsSections::kDatabase, kConnection));
    EXPECT_EQ(Choose().target.path, DefaultDatabasePath(workFolder));
}
