#pragma once
// Where the archive database lives: an SQLite file (the default, "db/Data.sqlite" under the work folder)
// or a PostgreSQL database. The desktop program keeps the choice in the settings store as one connection
// text; zt5ctl takes the same text after --database:
//
//   sqlite:/home/user/meters.sqlite
//   postgresql://user:password@host:5432/database   (also postgres://; port 5432 when left out)

#include "base/setting_value.h"

#include <QString>

struct DatabaseTarget {
    enum class Engine { kSqlite, kPostgresql };
    Engine engine = Engine::kSqlite;
    QString path;  // SQLite file
    QString host;  // PostgreSQL server
    int port = 5432;
    QString user;
    QString password;
    QString database;

    // The connection text without the password, for messages.
    QString Describe() const;
};

// The SQLite file a work folder keeps the archives in.
QString DefaultDatabasePath(const QString& workFolder);

// Parses a connection text; on failure returns false with the reason in `error`.
bool ParseDatabaseTarget(const QString& text, DatabaseTarget* target, QString* error);

// The connection text the settings keep ("Settings\Database", "Connection"); none stands for the default
// SQLite file of the work folder.
SettingValue<QString> DatabaseConnectionSetting(SettingsStore& store);

// The stored connection text, or the default SQLite file of the work folder when none is stored. A text
// that does not parse gives false and the reason.
bool ConfiguredDatabaseTarget(SettingsStore& store, const QString& workFolder, DatabaseTarget* target, QString* error);
