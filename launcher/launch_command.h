#pragma once
// How DOSBox is started for a project.
