#pragma once

#include "AppFixture.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "masterdata/parties/PartyView.h"

#include <QString>

namespace versatio::test {

// Records what a party controller asks of its window.
struct RecordingView : masterdata::PartyView {
    Page page = Page::List;
    QString focused;
    QString status;
    bool fullListShown = false;
    void showPage(Page p) override { page = p; }
    void showFullList() override { fullListShown = true; }
    void focusField(const QString &field) override { focused = field; }
    void showStatus(const QString &text) override { status = text; }
};

// The data module on a fresh database with helpers that write and read rows
// outside the windows; reads go through a second attachment, so only
// committed rows count.
class PartiesTest : public AppTest {
protected:
    void exec(const QString &sql)
    {
        db::Transaction tr(connection(), QStringLiteral("Setup"), db::Isolation::ReadCommitted);
        db::Statement(tr, sql).execute();
        tr.commit();
    }
    int committed(const QString &table, const QString &where = QStringLiteral("1=1"))
    {
        db::Transaction tr(connection(), QStringLiteral("Check"), db::Isolation::ReadCommitted);
        const int n = static_cast<int>(
            db::Statement(tr, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).scalar().toInt());
        tr.rollback();
        return n;
    }
    QString committedText(const QString &sql)
    {
        db::Transaction tr(connection(), QStringLiteral("Check"), db::Isolation::ReadCommitted);
        const QString s = db::Statement(tr, sql).scalar().toString();
        tr.rollback();
        return s;
    }
    // The values of one column over the dataset's rows (all fetched).
    static QStringList column(db::Dataset &d, const QString &field)
    {
        QStringList out;
        d.fetchAll();
        for (int i = 0; i < d.rowCount(); ++i)
            out << d.value(i, field).toString();
        return out;
    }
    RecordingView view;
};

} // namespace versatio::test
