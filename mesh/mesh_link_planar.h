// Placement of a linked slave's interior nodes by a frame change between two planar faces: the
// master's in-plane layout, scaled along each in-plane axis to fit the slave's boundary.
#pragma once
#include <cstdint>
#include <map>

// nodeMap: master node -> slave node; pairedSet: bit-set list of the master nodes whose slave
// node is a placed boundary node. The other slave nodes are written. False (nothing written) when
// a face is not planar, no boundary pair lies off the origin along an axis, or the boundary pairs
// do not agree with one scaling.
bool Link_MapPlanarNodes(const std::map<int32_t, int32_t>& nodeMap, int32_t pairedSet, int32_t masterId,
                         int32_t slaveId);
