// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// Scratch configuration folders for the suites that read kdeglobals.

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

// The kdeglobals the program reads are those of the user's and the system's
// generic configuration places, pointed here at scratch folders: the user's,
// and as many system folders as asked for, the first the most specific.
class ScratchConfig {
public:
    explicit ScratchConfig(int systemFolders = 1)
    {
        m_user = m_dir.filePath(QStringLiteral("user"));
        QDir().mkpath(m_user);
        // With none, Qt would read the machine's own.
        for (int i = 0; i < std::max(systemFolders, 1); ++i) {
            m_systems.append(m_dir.filePath(QStringLiteral("system%1").arg(i)));
            QDir().mkpath(m_systems.back());
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_user));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_systems.join(u':')));
    }
    ~ScratchConfig()
    {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CONFIG_DIRS");
    }

    void writeUser(const QByteArray &text) { write(m_user, text); }
    // As KConfig saves: a new file put in the old one's place.
    void replaceUser(const QByteArray &text)
    {
        QSaveFile file(m_user + QStringLiteral("/kdeglobals"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), text.size());
        QVERIFY(file.commit());
    }
    QString userFolder() const { return m_user; }
    void writeSystem(const QByteArray &text, int folder = 0) { write(m_systems[folder], text); }

private:
    static void write(const QString &dir, const QByteArray &text)
    {
        QFile file(dir + QStringLiteral("/kdeglobals"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), text.size());
    }

    QTemporaryDir m_dir;
    QString m_user;
    QStringList m_systems;
};
