// The main window's handlers that reach the data source, the print run and the
// setup dialog, and the state they keep between clicks.
#include <QHeaderView>
#include <QTreeView>

#include "app/BusyCursor.h"
#include "app/MainFRM.h"
#include "labels/PreviewJob.h"
#include "labels/PrintRun.h"
#include "labels/ProcessEngineLauncher.h"
#include "orders/DataConnection.h"
#include "orders/LoadOrders.h"
#include "orders/OrderListModel.h"
#include "preview/PreviewWindow.h"
#include "setup/SetupForm.h"

struct MainFormActions {
    DataConnection ADOConnection1;
    OrderListModel Orders;
    PrintTarget Target;
    ProcessEngineLauncher Launcher;
};

void MainFormActionsDeleter::operator()(MainFormActions* actions) const { delete actions; }

void TMainFRM::CreateActions() {
    Actions.reset(new MainFormActions);
    DataLVW->setModel(&Actions->Orders);
    for (int column = 0; column < OrderListModel::kColumnCount; ++column) {
        DataLVW->header()->resizeSection(column, OrderListModel::ColumnWidth(column));
    }
}

const OrderRows& TMainFRM::Orders() const { return Actions->Orders; }

// Both run to their end on this thread without taking events, so no click
// can start a second load or run inside the first.
void TMainFRM::LoadBTNClick() {
    const BusyCursor busy;
    LoadOrderList(*this, AppSettings, Actions->ADOConnection1, Actions->Orders, SqlText);
}

void TMainFRM::PrintBTNClick() {
    const BusyCursor busy;
    PrintRun(*this, AppSettings, Actions->Orders, Actions->Target, Actions->Launcher);
}

void TMainFRM::PreviewBTNClick() {
    std::optional<PreviewJob> job;
    {
        const BusyCursor busy;
        job = PreviewRun(*this, AppSettings, Actions->Orders, Actions->Target);
    }
    if (!job) return;
    if (Preview) Preview->close();
    Preview =
        new PreviewWindow(job->lines, Actions->Target.CurrentFormat, AppSettings.AppDir, this);
    Preview->setAttribute(Qt::WA_DeleteOnClose);
    // A new job from the list as it stands then, so nothing stale prints.
    connect(Preview, &PreviewWindow::PrintRequested, this, [this] {
        Preview->close();
        PrintBTNClick();
    });
    Preview->show();
}

void TMainFRM::SetupBTNClick() {
    const BusyCursorPause pause;  // the load opens the dialog when the table name is unusable
    RunSetupDialog(AppSettings, Actions->ADOConnection1, PlatformPrinterNames(), this);
}

void TMainFRM::SelectAllBTNClick() { SetAllChecked(Actions->Orders, true); }

void TMainFRM::ClearAllBTNClick() { SetAllChecked(Actions->Orders, false); }
