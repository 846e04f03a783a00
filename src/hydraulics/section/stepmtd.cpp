#include "hydraulics/section/stepmtd.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "hydraulics/section/backwtr.h"
#include "hydraulics/section/critcld.h"
#include "hydraulics/section/datatr.h"
#include "hydraulics/section/geomtry.h"
#include "hydraulics/section/normald.h"
#include "hydraulics/section/reach_spacing.h"
#include "hydraulics/section/readdat.h"
#include "hydraulics/section/sequent.h"
#include "hydraulics/section/wselimt.h"
#include "input/errwar.h"
#include "state/file_units.h"
#include "state/physics.h"
#include "textio/record.h"
#include "textio/units.h"

namespace corvala {

namespace {

constexpr int32_t kMaxIt = 60;  // iteration limit of every standard step
constexpr std::string_view kDownstream = "DOWNSTREAM      ";
constexpr std::string_view kUpstream = "UPSTREAM        ";

// The mixed-regime sweep over the working sections of the loaded link, upstream end first.
class Sweep {
 public:
  explicit Sweep(Model& m)
      : m_(m),
        set_(static_cast<std::size_t>(m.NSECW) + 2, false),
        choked_(static_cast<std::size_t>(m.NSECW) + 2, false) {
    // A control section holds a given stage (or the critical one the upstream end took).
    for (int32_t J = 1; J <= m_.NSECW; ++J) set_[J] = m_.ISWITCH(J) == 1;
  }

  void run() {
    march_down();
    resolve_walks();
    least_depth();
    report_choked();
  }

 private:
  // The downstream march over the sections, upstream end first.
  void march_down() {
    for (int32_t J = 1; J <= m_.NSECW; ++J) {
      if (jump_) {
        control_or_march(J);
      } else if (J == 1) {
        first_section();
      } else if (mild_) {
        control_or_march(J);
      } else if (m_.FROUDEN(J - 1) < 1.0f) {
        subcritical_start(J);
      } else {
        control_or_march(J);
      }
    }
  }

  // Section J at stage WS; the per-stage arrays of J are left at that stage.
  void evaluate(int32_t J, float WS, float& A, float& D) {
    float R, W, K;
    GEOMTRY(m_, J, A, R, D, W, K, WS);
  }
  void evaluate(int32_t J, float WS) {
    float A, D;
    evaluate(J, WS, A, D);
  }
  float froude_at(int32_t J, float WS) {
    float A, D;
    evaluate(J, WS, A, D);
    return profile_froude(m_, m_.QTEM(J), A, D, m_.ALPHA1(J));
  }
  void clear_flags() { mild_ = jump_ = false; }
  // The given stage of control section J, kept before a downstream step overwrites it.
  void save_control(int32_t J) {
    saved_ = m_.WSE(J);
    saved_for_ = J;
  }

  void first_section() {
    if (m_.ISWITCH(1) == 1) evaluate(1, m_.WSE(1));
    march(1);
  }

  void control_or_march(int32_t J) {
    if (m_.ISWITCH(J) == 1) {
      control_section(J);
    } else if (jump_) {
      jump_marked(J);
    } else {
      march(J);
    }
  }

  void control_section(int32_t J) {
    if (jump_ && m_.WSE(J) != m_.WSEDC(J)) save_control(J);
    jump_ = false;
    // A control section takes back the stage saved for it; one that no step has reached
    // still holds its own.
    if (saved_for_ == J) m_.WSE(J) = saved_;
    m_.FROUDEN(J) = froude_at(J, m_.WSE(J));
    if (m_.FROUDEN(J) > 1.01f) return;
    upstream_sweep(J);
  }

  void jump_marked(int32_t J) {
    set_[J] = true;
    m_.WSE(J) = m_.WSEDC(J);
    m_.FROUDEN(J) = 1.0f;
    evaluate(J, m_.WSE(J));
    m_.SEQELEV(J) = m_.WSEDC(J);
    m_.SEQNT(J) = m_.WSEDC(J) - m_.Z(J);
    if (J == m_.NSECW) return;
    if (m_.FROUDEN(J - 1) < 0.99f) {
      if (m_.FROUDEN(J + 1) >= 1.01f) critical_control(J);
    } else {
      if (m_.FROUDEN(J + 1) >= 0.99f && m_.ISWITCH(J + 1) != 1) critical_control(J);
    }
  }

  void critical_control(int32_t J) {
    set_[J] = true;
    m_.WSE(J) = m_.WSEDC(J);
    m_.FROUDEN(J) = 1.0f;
    evaluate(J, m_.WSE(J));
    m_.ISWITCH(J) = 1;
    upstream_sweep(J);
  }

  // Subcritical profile upstream from the control at J until it meets the supercritical
  // profile (a jump at the sequent stage) or runs down to critical flow.
  void upstream_sweep(int32_t J) {
    upstream_walk({J, m_.WSE(J), false});
    clear_flags();
    continue_downstream(J);
  }

  // How an upstream walk ends at the section it has just stepped into: it goes on, or it
  // stops there keeping the step's stage, taking back the section's earlier stage, or with
  // the jump at the sequent stage.
  enum class WalkEnd { on, keep, restore, jump };

  // A walk upstream from J, starting at the stage WS that J held when it was due.
  struct Walk {
    int32_t J;
    float WS;
    bool subcritical;  // the walk of a subcritical start, else the sweep from a control
  };

  // One standard step up from I2 and what it means for the walk. The sweep from a control
  // stops where the step meets critical flow (the section keeps its earlier stage), the
  // sequent stage (the jump stands there) or a supercritical stage it does not reach; the walk
  // of a subcritical start stops on a control section, or 0.1 ft or more below the sequent
  // stage.
  WalkEnd step_up(int32_t I2, bool subcritical) {
    const int32_t I1 = I2 - 1;
    m_.DXR = std::fabs(m_.STA(I1) - m_.STA(I2));
    choked_step_ = BACKWTR(m_, kUpstream, I1, I2, kMaxIt);
    const float S = m_.WSE(I1);
    if (subcritical) {
      return m_.ISWITCH(I1) == 1 || m_.SEQELEV(I1) - S >= 0.1f ? WalkEnd::keep : WalkEnd::on;
    }
    if (std::fabs(S - (m_.WSEDC(I1) + 0.005f)) <= 0.005f) return WalkEnd::restore;
    if (std::fabs(S - m_.SEQELEV(I1)) <= 0.005f) return WalkEnd::jump;
    if (m_.SEQELEV(I1) > S) return WalkEnd::restore;
    return WalkEnd::on;
  }

  // A walk writes only sections upstream of the one the downstream march has reached, and the
  // march never reads them again: only the final profile depends on the walks. Walks are
  // therefore noted and run after the march, the last first (see resolve_walks), wherever no
  // step of theirs can write to the listing; elsewhere each runs when it is due.
  void upstream_walk(const Walk& w) {
    if (defer_walks_ < 0) defer_walks_ = walks_may_list() ? 0 : 1;
    if (defer_walks_ == 1) {
      walks_.push_back(w);
    } else {
      walk_now(w.J, w.subcritical);
    }
  }

  // True when a step of a walk may write to the main listing: a failed step is noted there at
  // print levels above 0, and an evaluation notes coincident points under water.
  bool walks_may_list() const {
    if (m_.IPRT > 0) return true;
    for (int32_t J = 1; J <= m_.NSECW; ++J) {
      if (has_repeated_points(m_, J)) return true;
    }
    return false;
  }

  void walk_now(int32_t J, bool subcritical) {
    for (int32_t I2 = J; I2 >= 2; --I2) {
      const int32_t I1 = I2 - 1;
      const float WSO = m_.WSE(I1);
      const bool was_set = set_[I1];
      const WalkEnd e = step_up(I2, subcritical);
      set_[I1] = e == WalkEnd::restore ? was_set : true;
      choked_[I1] = choked_step_ && e != WalkEnd::jump;
      if (e == WalkEnd::restore) restore(I1, WSO);
      if (e == WalkEnd::jump) m_.WSE(I1) = m_.SEQELEV(I1);  // the jump stands at I1
      if (e != WalkEnd::on) return;
    }
  }

  void restore(int32_t I1, float WSO) {
    m_.WSE(I1) = WSO;
    m_.FROUDEN(I1) = froude_at(I1, WSO);
  }

  // The final stage and Froude number of a section that walks reach.
  struct Final {
    float WS, FR;
    bool restored;  // the last walk to reach it took its earlier stage back
    bool choked;    // the last step into it found no stage and asked for the critical one
  };
  // What the step into I1 that ended `e` leaves for the section.
  void settle(Final& f, WalkEnd e, int32_t I1) {
    if (e == WalkEnd::restore) {
      f.restored = true;
      f.choked = choked_step_;
    } else {
      f = {e == WalkEnd::jump ? m_.SEQELEV(I1) : m_.WSE(I1), m_.FROUDEN(I1), f.restored,
           choked_step_ && e != WalkEnd::jump};
    }
  }

  // The noted walks, the last first. A walk runs from the stage its start held when it was due
  // (a step depends only on the stage downstream of it) and has the last word on the sections
  // it reaches that no later walk reached: the sections 1..open. Its steps count only there,
  // and once no section is open the earlier walks could change nothing and are not run. A walk
  // that takes back a section's earlier stage leaves that stage to the earlier walks and the
  // Froude number to be taken again at it.
  void resolve_walks() {
    if (walks_.empty()) return;
    std::vector<Final> fin(static_cast<std::size_t>(m_.NSECW) + 1);
    for (int32_t J = 1; J <= m_.NSECW; ++J) fin[J] = {m_.WSE(J), m_.FROUDEN(J), false, false};
    std::vector<bool> walked(static_cast<std::size_t>(m_.NSECW) + 1, false);
    int32_t open = m_.NSECW;
    for (auto w = walks_.rbegin(); w != walks_.rend() && open >= 1; ++w) {
      m_.WSE(w->J) = w->WS;
      int32_t low = w->J;  // the last section the walk reached
      WalkEnd e = WalkEnd::on;
      for (int32_t I2 = w->J; I2 >= 2 && e == WalkEnd::on; --I2) {
        low = I2 - 1;
        e = step_up(I2, w->subcritical);
        if (low <= open) {
          settle(fin[low], e, low);
          walked[low] = walked[low] || e != WalkEnd::restore;
        }
      }
      // The walk settled the open sections from `low` (after it where it took a stage back) to
      // its start; earlier walks start upstream of its start and reach no section beyond.
      open = std::min(open, e == WalkEnd::restore ? low : low - 1);
    }
    for (int32_t J = 1; J <= m_.NSECW; ++J) {
      const Final& f = fin[J];
      m_.WSE(J) = f.WS;
      m_.FROUDEN(J) = f.restored ? froude_at(J, f.WS) : f.FR;
      if (walked[J]) set_[J] = true;
      choked_[J] = f.choked;
    }
  }

  void march(int32_t J) {
    if (J == 1) {
      if (m_.FROUDEN(1) < 0.99f) return;
    } else if (m_.FROUDEN(J) < 0.99f) {
      mild_ = true;
    }
    if (J == m_.NSECW) return;
    if (m_.FROUDEN(J + 1) < 0.99f) mild_ = true;
    if (m_.ISWITCH(J + 1) == 1) {
      save_control(J + 1);
      evaluate(J + 1, saved_);
    }
    downstream_step(J);
    if (m_.WSEDC(J + 1) < m_.WSEDN(J + 1) &&
        std::fabs(m_.SEQELEV(J + 1) - m_.WSEDC(J + 1)) <= 0.05f) {
      jump_ = true;
    }
  }

  void subcritical_start(int32_t J) {
    if (m_.ISWITCH(J) == 1) {
      if (saved_for_ == J) m_.WSE(J) = saved_;  // its own stage, not the step's
    } else {
      if (J == m_.NSECW || m_.FROUDEN(J + 1) < 0.99f) return;
      m_.WSE(J) = m_.WSEDC(J);  // a natural control at the break to a steep reach
      m_.FROUDEN(J) = 1.0f;
      m_.ISWITCH(J) = 1;
      set_[J] = true;
    }
    evaluate(J, m_.WSE(J));
    upstream_walk({J, m_.WSE(J), true});
    continue_downstream(J);
  }

  void continue_downstream(int32_t J) {
    if (m_.FROUDEN(J) < 0.99f || J == m_.NSECW || m_.FROUDEN(J + 1) < 0.99f) return;
    if (m_.ISWITCH(J + 1) == 1) save_control(J + 1);
    clear_flags();
    downstream_step(J);
  }

  void downstream_step(int32_t J) {
    set_[J + 1] = true;
    choked_[J + 1] = false;
    m_.DXR = std::fabs(m_.STA(J + 1) - m_.STA(J));
    BACKWTR(m_, kDownstream, J + 1, J, kMaxIt);
    SEQUENT(m_, J + 1, J);
    evaluate(J + 1, m_.WSE(J + 1));
    evaluate(J, m_.WSE(J));
  }

  // A section carrying flow whose stage the sweep did not set (the stage of an earlier pass,
  // over a bed that may have risen since) has at least its critical depth: below it the
  // profile found no subcritical stage, and no supercritical profile reached it.
  void least_depth() {
    for (int32_t J = 1; J <= m_.NSECW; ++J) {
      if (set_[J] || !(m_.QTEM(J) > 0.0f) || !(m_.WSE(J) < m_.WSEDC(J))) continue;
      m_.WSE(J) = m_.WSEDC(J);
      m_.FROUDEN(J) = 1.0f;
    }
  }

  // Warning 80 at every section whose final stage is the critical one a step took for want of
  // a stage, once the profile is final (the same whether walks ran when due or after the march).
  void report_choked() {
    for (int32_t J = 1; J <= m_.NSECW; ++J) {
      if (!choked_[J] || m_.WSE(J) != m_.WSEDC(J)) continue;
      report_per_place(m_, err::ProfileStepWithoutStage, m_.LNKNAM(m_.CURLINK), net_section(m_, J),
                       (m_.WSEDC(J) - m_.Z(J)) * m_.UFAC);
    }
  }

  Model& m_;
  std::vector<bool> set_;     // per section: its stage was set by this sweep
  std::vector<bool> choked_;  // per section: the step that set its stage found none
  bool choked_step_ = false;  // the last upstream step found no stage
  bool mild_ = false;         // the downstream march has met subcritical flow
  bool jump_ = false;  // the supercritical profile has run down to critical: a jump is at hand
  float saved_ = 0.0f;
  int32_t saved_for_ = 0;     // the control section whose stage saved_ holds (0: none)
  int32_t defer_walks_ = -1;  // walks are noted (1) or run when due (0); -1 before the first
  std::vector<Walk> walks_;   // the noted walks, in the order they were due
};

// A link without discharge holds still water: the downstream stage carried upstream, and
// the water surface at the bed wherever the bed stands higher.
void level_pool(Model& m) {
  for (int32_t J = m.NSECW; J >= 1; --J) {
    float S = J == m.NSECW ? m.WSE(J) : m.WSE(J + 1);
    if (!(S >= m.Z(J))) S = m.Z(J);
    m.WSE(J) = S;
    m.FROUDEN(J) = 0.0f;
  }
}

void console_record(Model& m, const std::vector<std::string>& lines) {
  for (const std::string& s : lines) m.io->console() << s << '\n';
}

// Loads link L into the working sections: discharges and stages, the sections with their
// roughness, stage limits and bed slopes.
void load_link(Model& m, int32_t L) {
  m.NSECW = m.II(L);
  for (int32_t J = 1; J <= m.NSECW; ++J) {
    m.QTEM(J) = m.Q(net_section(m, J), L);
    m.WSE(J) = m.Y(net_section(m, J), L);
  }
  DATATR(m, 1);
  // The load fills every slot of the link, also the end section that a junction leaves
  // out of the sediment range; the profile needs all of them (that section carries the
  // stage handed over from the link downstream).
  m.NSECW = m.II(L);
  CROSSEC(m);
  ROUGHNS(m);
  WSELIMT(m);
  BOTSLOP(m);
}

// The stage limits a search starts from (a search widens WSMX where its bracket fails).
void reset_search_limits(Model& m) {
  for (int32_t J = 1; J <= m.NSECW; ++J) {
    m.WSMX(J) = m.WSEMAX(J);
    m.WSMN(J) = m.WSEMIN(J);
  }
}

// The critical and normal stages of every working section, each search from the sections'
// own stage limits.
void critical_and_normal_stages(Model& m) {
  reset_search_limits(m);
  CRITCLD(m);
  reset_search_limits(m);
  NORMALD(m);
}

// A link whose sections all carry no discharge holds a level pool.
bool no_discharge(const Model& m) {
  bool dry = m.NSECW >= 1;
  for (int32_t J = 1; J <= m.NSECW; ++J) dry = dry && m.QTEM(J) == 0.0f;
  return dry;
}

// Supercritical at the upstream end: critical flow controls there.
void upstream_control(Model& m) {
  if (m.NSECW < 1 || !(m.FROUDEN(1) > 1.0f) || m.ISWITCH(1) == 1) return;
  m.WSE(1) = m.WSEDC(1);
  m.ISWITCH(1) = 1;
  m.ITYP(1) = 1;
  m.FROUDEN(1) = 1.0f;
}

// The control table: flag, station, bed, stage and type of every working section.
void list_controls(Model& m) {
  if (m.IPRT <= 0) return;
  textio::write(*m.io, kMainListing, "(/,/,'  ISWITCH  STA.        Z      WSE     ITYP',/)");
  for (int32_t J = 1; J <= m.NSECW; ++J) {
    textio::write(*m.io, kMainListing, "(5X,I2,3F10.3,I5)", m.ISWITCH(J), m.STA(J), m.Z(J),
                  m.WSE(J), m.ITYP(J));
  }
}

// The stage of working section J back into link L, with the section's properties at it and
// its energy grade line.
void store_section(Model& m, int32_t L, int32_t J) {
  const int32_t I = net_section(m, J);
  m.Y(I, L) = m.WSE(J);
  float A, R, D, W, K;
  GEOMTRY(m, J, A, R, D, W, K, m.WSE(J));
  m.XSAREA(J) = A;
  m.HYDRAD(J) = R;
  m.XWIDTH(J) = W;
  m.CONVY(J) = K;
  const float V = m.QTEM(J) / A;
  m.VEL(I, L) = V;
  m.AREA(I, L) = A;
  m.RH(I, L) = R;
  m.D(I, L) = D;
  m.WIDTH(I, L) = W;
  m.RK(I, L) = K;
  if (m.IBEDLV == 2 || m.IBEDLV == 1) m.AVTALW(I, L) = m.TALW(J);
  m.EGL(J) = m.ALPHA1(J) * (V * V) / (2.0f * m.GRAV) + m.WSE(J);
}

// The profile of every working section back into link L.
void store_profile(Model& m, int32_t L) {
  for (int32_t J = 1; J <= m.NSECW; ++J) store_section(m, L, J);
}

// Reaches too long for the profile just stored: its conveyances and its Froude numbers at the
// final stages.
void check_spacing(Model& m, int32_t L) {
  check_reach_spacing(m, L, [&m, L](int32_t I) {
    const int32_t J = work_section(m, I);
    return profile_froude(m, m.QTEM(J), m.AREA(I, L), m.D(I, L), m.ALPHA1(J));
  });
}

// The profile table of the link, after the note of a link without discharge.
void list_profile(Model& m, int32_t L, bool dry) {
  // A link without discharge is said so at every print level, like the searches' warnings.
  if (dry && m.IPRT >= 0) {
    textio::write(*m.io, kMainListing,
                  "(5X,'NO DISCHARGE IN LINK',I3,': STILL WATER AT THE DOWNSTREAM STAGE, AT "
                  "THE BED WHERE THE BED STANDS HIGHER')",
                  L);
  }
  if (m.IPRT <= 0) return;
  textio::write(*m.io, kSedimentListing, kProfilePage);
  textio::write(*m.io, kMainListing,
                "(/,/,20X,'*******************************************',/,20X,'*',"
                "'    RESULTS OF BACKWATER COMPUTATIONS    ','*',/,20X,'*',"
                "'      DISCHARGE =',F10.2,'  C.F.S.      ','*',/,20X,"
                "'*******************************************',/,/)",
                m.NSECW >= 1 ? m.QTEM(m.NSECW) : 0.0f);
  textio::write(*m.io, kMainListing,
                "(6X,'STA NO.     STATION     W.S. ELV     AREA      E.G.','ELV   FROUDE NO.',/,"
                "5X,74('*'),/,/)");
  for (int32_t J = 1; J <= m.NSECW; ++J) {
    textio::write(*m.io, kMainListing, "(5X,I5,8X,F7.1,4X,F7.2,4X,E11.5,1X,E11.5,1X,F7.2)", J,
                  m.STA(J), m.WSE(J), m.XSAREA(J), m.EGL(J), m.FROUDEN(J));
  }
}

}  // namespace

std::vector<int32_t> critical_where_filled(Model& m, int32_t L) {
  std::vector<int32_t> filled;
  for (int32_t I = 1; I <= std::min(m.II(L), JIMAX); ++I)
    if (m.Q(I, L) > 0.0f && !(m.Y(I, L) - m.TALWEG(I, L) > 0.0f)) filled.push_back(I);
  if (filled.empty()) return filled;
  m.CURLINK = L;
  m.TOLWS = 0.01f;
  m.GRAV = physics::kGravityHydraulics;
  load_link(m, L);
  reset_search_limits(m);
  // The search's own warnings stand; its table of critical stages belongs to the profile.
  const int32_t print_level = m.IPRT;
  m.IPRT = std::min(print_level, 0);
  CRITCLD(m);
  m.IPRT = print_level;
  for (const int32_t I : filled) {
    const int32_t J = work_section(m, I);
    m.WSE(J) = m.WSEDC(J);
    store_section(m, L, J);
  }
  return filled;
}

void STEPMTD(Model& m, int32_t ITER) {
  const int32_t L = m.CURLINK;
  m.TOLWS = 0.01f;
  m.GRAV = physics::kGravityHydraulics;
  load_link(m, L);
  critical_and_normal_stages(m);
  const bool dry = no_discharge(m);
  if (!dry) upstream_control(m);
  list_controls(m);
  if (dry) {
    level_pool(m);
  } else {
    Sweep(m).run();
  }
  store_profile(m, L);
  if (!dry) check_spacing(m, L);
  DATATR(m, -1);
  list_profile(m, L, dry);
  console_record(m, textio::format_record(
                        "(' Corvala Backwater computation at links ',I3,'sec.=',I4,'iter.=',I4)", L,
                        m.NSECW, ITER));
}

}  // namespace corvala
