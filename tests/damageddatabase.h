#pragma once
// Damage done to a Firebird database file as a failing disk or a bad copy
// leaves it: the head of the page that lists a table's data pages
// overwritten, so that the engine finds that page of the wrong type when a
// statement reads the table.

#include "platform/ibase.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// The pointer page is the engine's page type 4.
inline void DamageFirebirdTable(const QString& fdbPath, const QString& table)
{
    long long page = 0;
    {
        ibase::Connection c = ibase::Connection::Attach(fdbPath);
        ibase::Transaction t(c);
        ibase::Statement st(t, "select min(p.rdb$page_number) from rdb$pages p join rdb$relations r"
                               " on r.rdb$relation_id = p.rdb$relation_id"
                               " where r.rdb$relation_name = ? and p.rdb$page_type = 4");
        st.SetParam(0, table);
        st.Execute();
        ASSERT_TRUE(st.Fetch());
        page = st.Column(0).AsInt64();
        st.Close();
        t.Commit();
    }
    ASSERT_GT(page, 0) << table.toStdString();
    QFile f(fdbPath);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray header = f.read(18);
    const int pageSize = uchar(header.at(16)) | uchar(header.at(17)) << 8;
    ASSERT_TRUE(f.seek(page * pageSize));
    ASSERT_EQ(f.write(QByteArray(16, '\x5a')), 16);
}
