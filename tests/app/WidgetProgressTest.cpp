#include "app/WidgetProgress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace versatio;

namespace {

QProgressDialog *dialogOf(const QWidget &parent)
{
    return parent.findChild<QProgressDialog *>();
}

QPushButton *cancelButtonOf(const QWidget &parent)
{
    QProgressDialog *dialog = dialogOf(parent);
    return dialog ? dialog->findChild<QPushButton *>() : nullptr;
}

} // namespace

// The button follows the phase: offered where the work may stop, gone where
// it may not, and a press is seen by the next step.
TEST(WidgetProgressTest, AnnullaIsOfferedOnlyWhereTheWorkMayStopAndStopsItAtTheNextStep)
{
    QWidget window;
    app::WidgetProgress progress(&window);

    progress.start(QStringLiteral("Stampa del registro IVA..."), 200, ui::Progress::Cancellable);
    QPushButton *annulla = cancelButtonOf(window);
    ASSERT_TRUE(annulla);
    EXPECT_EQ(annulla->text(), QStringLiteral("Annulla"));
    EXPECT_EQ(dialogOf(window)->labelText(), QStringLiteral("Stampa del registro IVA..."));
    EXPECT_NO_THROW(progress.stepOrCancel(10));
    annulla->click();
    EXPECT_TRUE(progress.cancelRequested());
    EXPECT_THROW(progress.stepOrCancel(11), ui::OperationCancelled);
    progress.finish();

    // After the stop is acknowledged, the next phase starts afresh.
    progress.start(QStringLiteral("Calcolo del bilancio..."), 0, ui::Progress::Cancellable);
    EXPECT_FALSE(progress.cancelRequested());
    progress.disallowCancel();
    EXPECT_FALSE(cancelButtonOf(window) && cancelButtonOf(window)->isVisibleTo(dialogOf(window)));
    EXPECT_NO_THROW(progress.stepOrCancel(1));

    progress.start(QStringLiteral("Attesa del blocco del giornale..."));
    EXPECT_FALSE(cancelButtonOf(window) && cancelButtonOf(window)->isVisibleTo(dialogOf(window)));
    progress.finish();
    EXPECT_FALSE(dialogOf(window)->isVisible());
}
