#include "driver/startup.h"

#include <xmmintrin.h>

#include <string>
#include <utility>
#include <vector>

#include "driver/run_files.h"
#include "textio/record.h"
#include "textio/units.h"

namespace corvala {

using textio::Status;

void set_float_mode() {
  // FTZ (bit 15) and DAZ (bit 6) of MXCSR: tiny results become zero, tiny operands count as zero.
  _mm_setcsr(_mm_getcsr() | 0x8040u);
}

namespace {

// A name of the control file or the file list: columns 1-20, trailing blanks dropped.
std::string read_name(Model& m, int unit) {
  Text<20> name;
  textio::read(*m.io, unit, kFileNameRecord, name);
  return std::string(name.trimmed());
}

}  // namespace

void open_from_list(Model& m, int unit, bool must_exist, const char* role) {
  const std::string name = read_name(m, kFileList);
  m.io->open(unit, name, must_exist ? Status::old : Status::unknown, role,
             static_cast<int>(m.io->records(kFileList)));
}

void start_up(Model& m) {
  set_float_mode();

  m.NERR = 0;
  m.NWARN = 0;
  m.ITM1 = 0;
  m.GACC = 32.174f;
  m.TBND = -9999.0f;

  textio::UnitTable& io = *m.io;
  io.open(kControlFile, fixed_file::kControl.name, Status::old, fixed_file::kControl.role);
  const std::string list = read_file_name(m, kControlFile, 0);
  io.close(kControlFile);
  io.open(kFileList, list, Status::old, "file list");
  // Nothing is opened for writing before every file of the run is known to have one role,
  // every input is open and every output is known to replace at most an output of its own.
  check_run_files(m, list);

  for (const ListedFile& f : kStartFiles) open_from_list(m, f.unit, f.input(), f.role);
  io.open(kGeometryOut, fixed_file::kGeometry.name, Status::unknown, fixed_file::kGeometry.role);
  io.open(kWsDepthOut, fixed_file::kWsDepth.name, Status::unknown, fixed_file::kWsDepth.role);

  write_banner(m);
  report_long_names(m);
}

std::vector<std::string> banner_records(Release release) {
  static constexpr const char* left[8] = {" *************************************************",
                                          " *  SCOUR AND DEPOSITION IN RIVER AND RESERVOIRS *",
                                          " *          Version: 1.0 --- JUE 1995            *",
                                          " * INPUT FILE: corv05.hyd, corv02.sed            *",
                                          " *             corv11.sus, corv88.lat            *",
                                          " * INPUT FILE:corv05.out, corv02.out, corv08.out *",
                                          " *            corv11.out, corv03.out, corl01.out *",
                                          " *************************************************"};
  // The right box names the program; 24 characters between its frame's asterisks.
  const char* version =
      release == Release::v36 ? "    *      RELEASE 3.6       *" : "    *      RELEASE 3.8       *";
  const char* right[8] = {"    **************************", "    *                        *",
                          "    *    CORVALA  MODEL      *", version,
                          "    *   RIVER AND RESERVOIR  *", "    *   SCOUR / DEPOSITION   *",
                          "    *                        *", "    **************************"};
  // The model's name in block letters, 72 characters a record.
  static constexpr const char* letters[7][2] = {
      {"       ####    ###   ####   #   #    #    #        #           ", "          "},
      {"      #    #  #   #  #   #  #   #   # #   #       # #          ", "          "},
      {"      #       #   #  #   #  #   #  #   #  #      #   #         ", "          "},
      {"      #       #   #  ####   #   #  #####  #      #####         ", "          "},
      {"      #       #   #  # #     # #   #   #  #      #   #         ", "          "},
      {"      #    #  #   #  #  #    # #   #   #  #      #   #         ", "          "},
      {"       ####    ###   #   #    #    #   #  #####  #   #         ", "          "}};

  std::vector<std::string> out;
  const auto add = [&out](std::vector<std::string> records) {
    for (std::string& r : records) out.push_back(std::move(r));
  };
  add(textio::format_record("(/,1X)"));
  for (int k = 0; k < 8; ++k) add(textio::format_record("(A50,A30)", left[k], right[k]));
  add(textio::format_record("(/,1X)"));
  for (const auto& row : letters) add(textio::format_record("((A62,A10))", row[0], row[1]));
  add(textio::format_record("(/,1X)"));
  add(textio::format_record("(15X,50('*'))"));
  return out;
}

void write_banner(Model& m) {
  for (const std::string& r : banner_records(m.release)) m.io->write_record(kMainListing, r);
}

}  // namespace corvala
