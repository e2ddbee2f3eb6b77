// The main window's handlers that reach the data source, the print run and the
// setup dialog, and the state they keep (the data connection, the print run's
// target). They are joined to the load, the print run and the dialog in this
// one file so that the rest of the window builds and is tested without them.
#include <stdexcept>

#include "app/MainFRM.h"

// The data connection and the print run's target join here when the handlers
// are wired; the window creates none of it before.
struct MainFormActions {};

void MainFormActionsDeleter::operator()(MainFormActions* actions) const { delete actions; }

void TMainFRM::LoadBTNClick() { throw std::logic_error("not wired yet"); }

void TMainFRM::PrintBTNClick() { throw std::logic_error("not wired yet"); }

void TMainFRM::SetupBTNClick() { throw std::logic_error("not wired yet"); }

void TMainFRM::SelectAllBTNClick() { throw std::logic_error("not wired yet"); }

void TMainFRM::ClearAllBTNClick() { throw std::logic_error("not wired yet"); }
