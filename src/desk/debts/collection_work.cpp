/*
 * Builds one opening of the collection screen. The constructor draws the work area, reads the
 * surcharge rules once, then loads the offered debts and sets up the picker in the session's main
 * transaction, both under the same work number. loadRequest and pickSettings copy the handed-over
 * record, run settings and `now` into what the loader and picker take.
 */
#include "desk/debts/collection_work.h"

#include "session/accounts.h"

namespace mrx::desk {

namespace {

LoadRequest loadRequest(const session::Session& session, const HandOver& h, DateTime now, bool variant) {
    LoadRequest rq;
    rq.TEKSICNO = h.THSTEKSICNO;
    rq.MUKNO = h.THSMUKNO;
    rq.TEKMUK = h.TEKMUK;
    rq.ETAR = now.date();
    rq.now = now;
    rq.THKTHSPK = session.run.THKTHSPK;
    rq.TAHAKPK = session.run.TAHAKPK;
    rq.variant = variant;
    return rq;
}

PickSettings pickSettings(const session::Session& session, const HandOver& h, DateTime now, bool variant) {
    PickSettings s;
    s.TEKSICNO = h.THSTEKSICNO;
    s.MUKNO = h.THSMUKNO;
    s.TEKMUK = h.TEKMUK;
    s.GBHES = session.definitions.GBHES == "E";
    s.ETAR = now.date();
    s.now = now;
    s.YIL = session.settings.YIL;
    s.AY = session.run.AY;
    s.vat = vatSettings(session.definitions);
    // The older screen picks without the registry guard and without plan surcharges; both flags
    // are the inverse of `variant`.
    s.registryGuard = !variant;
    s.plansBearSurcharge = !variant;
    return s;
}

}  // namespace

SurchargeSettings surchargeSettings(const session::Definitions& d) { return {d.GBSEK, d.GBIND, d.GYUV}; }

VatSettings vatSettings(const session::Definitions& d) { return {d.KDVSEK, d.KDVOR, d.YUV}; }

// Members initialise in declaration order, so work_ exists before load_ and picker_ read its
// GECNO, and rules_ is read before either uses it.
CollectionWork::CollectionWork(session::Session& session, const HandOver& handOver, DateTime now, bool variant)
    : work_(session.IBTransaction1()),
      rules_(session::loadSurchargeRules(session.IBTransaction1(), surchargeSettings(session.definitions))),
      load_(THKDOLDUR(session.IBTransaction1(), work_.GECNO(), loadRequest(session, handOver, now, variant), rules_)),
      picker_(session.IBTransaction1(), work_.GECNO(), pickSettings(session, handOver, now, variant), rules_) {}

}  // namespace mrx::desk
