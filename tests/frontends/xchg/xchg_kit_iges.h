// The IGES files of the own reader's tests, written by the geometry kit from a B-rep file that gmsh
// made: the trimmed-surface form (form 0) or the B-rep form (form 1), in millimetres.
#pragma once
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <TopoDS_Shape.hxx>

#include <string>

// Writes the shape of the B-rep file BREP as IGES file IGES; false when either fails.
inline bool XchgWriteKitIges(const std::string& brep, const std::string& iges, int form)
{
    IGESControl_Controller::Init();
    TopoDS_Shape shape;
    BRep_Builder b;
    IGESControl_Writer w("MM", form);
    if (!BRepTools::Read(shape, brep.c_str(), b) || !w.AddShape(shape)) return false;
    w.ComputeModel();
    return w.Write(iges.c_str());
}
